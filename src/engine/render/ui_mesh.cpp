/*
 * Collects triangles into shared vertex and index lists and cuts the index list into draw
 * commands. The setters only record the wanted texture and clip; each added shape gets its command
 * through Current, which starts a new one when that state differs from the last command's. State
 * must therefore be set before the shapes it applies to, and state that no shape uses leaves no
 * command behind.
 */
#include "engine/render/ui_mesh.h"

namespace engine {

void UiMesh::SetTexture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
}

void UiMesh::SetClip(bool clipped, Rect clip) {
  clipped_ = clipped;
  // Zeroed when unclipped, so a leftover rectangle cannot make two unclipped states differ in
  // Current and split a draw.
  clip_ = clipped ? clip : Rect{};
}

UiDrawCommand& UiMesh::Current() {
  if (commands_.empty() || commands_.back().texture != texture_ ||
      commands_.back().clipped != clipped_ || !(commands_.back().clip == clip_)) {
    UiDrawCommand c;
    c.texture = texture_;
    c.clipped = clipped_;
    c.clip = clip_;
    c.firstIndex = static_cast<std::uint32_t>(indices_.size());
    commands_.push_back(std::move(c));
  }
  return commands_.back();
}

void UiMesh::AddQuad(const std::array<Vector2, 4>& p, const Rect& uv, Color32 color) {
  UiDrawCommand& c = Current();
  auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back({p[0], {uv.xMin(), uv.yMin()}, color});
  vertices_.push_back({p[1], {uv.xMin(), uv.yMax()}, color});
  vertices_.push_back({p[2], {uv.xMax(), uv.yMax()}, color});
  vertices_.push_back({p[3], {uv.xMax(), uv.yMin()}, color});
  // Two triangles sharing the 0-2 diagonal: with 8 vertices stored before, 8 9 10 and 8 10 11.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  c.indexCount += 6;
}

void UiMesh::AddRect(const Rect& r, const Rect& uv, Color32 color) {
  AddQuad({Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()}, Vector2{r.xMax(), r.yMax()},
           Vector2{r.xMax(), r.yMin()}},
          uv, color);
}

void UiMesh::AddTriangle(const UiMeshVertex& a, const UiMeshVertex& b, const UiMeshVertex& c) {
  UiDrawCommand& cmd = Current();
  auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  for (std::uint32_t i : {0u, 1u, 2u}) indices_.push_back(base + i);
  cmd.indexCount += 3;
}

// Vertex numbers shift by the vertices already here and firstIndex by the indices already here:
// after one quad (4 vertices, 6 indices), index 2 becomes 6 and firstIndex 0 becomes 6. Commands
// at the seam are not merged, even when their state matches.
void UiMesh::Append(const UiMesh& o) {
  auto vbase = static_cast<std::uint32_t>(vertices_.size());
  auto ibase = static_cast<std::uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), o.vertices_.begin(), o.vertices_.end());
  for (std::uint32_t i : o.indices_) indices_.push_back(vbase + i);
  for (UiDrawCommand c : o.commands_) {
    c.firstIndex += ibase;
    commands_.push_back(std::move(c));
  }
}

}  // namespace engine
