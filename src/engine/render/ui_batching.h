#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/ui_mesh.h"

namespace engine {

// The interface's triangles regrouped into as few draws as the picture
// allows: indices into the mesh's vertices, and the draws over them.
struct UiBatches {
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;  // firstIndex and indexCount refer to `indices`
};

// Merges the commands of `mesh` that share a texture and a clip, moving a
// command earlier only past commands it does not overlap on screen (by
// bounding boxes), so every pixel still sees its shapes in hierarchy order:
// thirty panels each with a label become two draws, not sixty.
UiBatches MergeUiCommands(const UiMesh& mesh);

}  // namespace engine
