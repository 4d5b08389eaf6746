#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect.h"

namespace engine {

struct Texture;

struct UiMeshVertex {
  Vector2 position;  // screen pixels, origin lower left, y up
  Vector2 uv;        // texture fractions, origin lower left
  Color32 color;
};

// A run of triangles drawn with one texture and one clip rectangle.
struct UiDrawCommand {
  std::shared_ptr<Texture> texture;  // none: a plain colour, the vertices' own
  bool clipped = false;
  Rect clip;  // screen pixels, when clipped
  std::uint32_t firstIndex = 0, indexCount = 0;
};

// The interface as triangles, in drawing order: what the GPU needs and
// nothing of the element tree. Consecutive shapes that share a texture and a
// clip share a command.
class UiMesh {
 public:
  void SetTexture(std::shared_ptr<Texture> texture);
  void SetClip(bool clipped, Rect clip = {});

  // A quad by its screen corners (lower left, upper left, upper right, lower
  // right) and the texture rectangle mapped onto it.
  void AddQuad(const std::array<Vector2, 4>& corners, const Rect& uv, Color32 color);
  void AddRect(const Rect& screen, const Rect& uv, Color32 color);
  void AddTriangle(const UiMeshVertex& a, const UiMeshVertex& b, const UiMeshVertex& c);
  // Appends another mesh over this one.
  void Append(const UiMesh& other);

  const std::vector<UiMeshVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }
  bool empty() const { return indices_.empty(); }

 private:
  UiDrawCommand& Current();

  std::shared_ptr<Texture> texture_;
  bool clipped_ = false;
  Rect clip_;
  std::vector<UiMeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiDrawCommand> commands_;
};

}  // namespace engine
