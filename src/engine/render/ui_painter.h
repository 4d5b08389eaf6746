#pragma once

#include "engine/render/ui_mesh.h"

namespace engine {

class World;

// Turns the world's interface (its canvases, bottom first, each in hierarchy
// order) into triangles on a screen of `width` x `height` pixels.
void PaintInterface(World& world, int width, int height, UiMesh& out);

}  // namespace engine
