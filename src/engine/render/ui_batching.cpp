/*
 * Reorders and merges interface draw commands so that fewer draws are needed while overlapping
 * ones keep their order. MergeUiCommands first finds the bounds of each command, then assigns the
 * commands to batches, then copies their indices batch by batch into a new list. The vertices stay
 * where they are, so the result is to be drawn with the same mesh's vertices.
 */
#include "engine/render/ui_batching.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Starts inside out, so the first point sets all four sides and a box without points overlaps
// nothing.
struct Box {
  float x0 = std::numeric_limits<float>::infinity(), y0 = x0;
  float x1 = -std::numeric_limits<float>::infinity(), y1 = x1;
  void Add(Vector2 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Boxes that only touch share no pixel.
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The clip rectangle matters only when clipping is on; unclipped commands match whatever their
// `clip` holds.
bool SameState(const UiDrawCommand& a, const UiDrawCommand& b) {
  return a.texture == b.texture && a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
}

}  // namespace

UiBatches MergeUiCommands(const UiMesh& mesh) {
  const std::vector<UiDrawCommand>& commands = mesh.commands();
  const std::vector<std::uint32_t>& indices = mesh.indices();
  const std::vector<UiMeshVertex>& vertices = mesh.vertices();

  // Bounds ignore clipping, which can only report too much overlap and cost a merge, not change
  // the picture.
  std::vector<Box> boxes(commands.size());
  for (size_t c = 0; c < commands.size(); ++c)
    for (std::uint32_t k = 0; k < commands[c].indexCount; ++k) {
      std::uint32_t i = commands[c].firstIndex + k;
      if (i < indices.size() && indices[i] < vertices.size())
        boxes[c].Add(vertices[indices[i]].position);
    }

  // Each command joins a batch no earlier than any batch holding an earlier
  // command it overlaps; the latest such batch of its own state, else a new one.
  std::vector<size_t> batchOf(commands.size());
  std::vector<std::vector<size_t>> members;
  // Say A and C share a texture and B has another. If C overlaps B, it may not go before B's batch
  // and opens a third; if it overlaps only A, it joins A's batch, where command order keeps it on
  // top.
  for (size_t c = 0; c < commands.size(); ++c) {
    size_t lowest = 0;
    for (size_t a = 0; a < c; ++a)
      if (boxes[a].Overlaps(boxes[c])) lowest = std::max(lowest, batchOf[a]);
    size_t chosen = members.size();
    // Visits the batches from the last down to `lowest` inclusive; testing before the decrement
    // keeps the unsigned index from wrapping at zero.
    for (size_t b = members.size(); b-- > lowest;)
      if (SameState(commands[members[b].front()], commands[c])) {
        chosen = b;
        break;
      }
    if (chosen == members.size()) members.emplace_back();
    members[chosen].push_back(c);
    batchOf[c] = chosen;
  }

  UiBatches out;
  out.indices.reserve(indices.size());
  for (const std::vector<size_t>& m : members) {
    UiDrawCommand merged = commands[m.front()];
    merged.firstIndex = static_cast<std::uint32_t>(out.indices.size());
    for (size_t c : m) {
      // Ranges reaching past the index list are cut to its end, and a batch left with no indices
      // is dropped below.
      std::uint32_t first = std::min<std::uint32_t>(commands[c].firstIndex,
                                                    static_cast<std::uint32_t>(indices.size()));
      std::uint32_t end = std::min<std::uint32_t>(first + commands[c].indexCount,
                                                  static_cast<std::uint32_t>(indices.size()));
      out.indices.insert(out.indices.end(), indices.begin() + first, indices.begin() + end);
    }
    merged.indexCount = static_cast<std::uint32_t>(out.indices.size()) - merged.firstIndex;
    if (merged.indexCount > 0) out.commands.push_back(std::move(merged));
  }
  return out;
}

}  // namespace engine
