/*
 * Checks that merging interface draw commands lowers their number without changing the picture.
 * Each case lists rectangles in painting order; they go into a UiMesh one by one, and
 * MergeUiCommands returns reordered indices with fewer draws. The test maps each vertex back to
 * its piece, rebuilds the order in which pieces are drawn, and requires overlapping pieces to keep
 * their order. It also compares each draw's texture and clip flag with those of its pieces.
 */
#include "engine/render/ui_batching.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/ui/texture.h"

namespace {

using namespace engine;

// A shape of the interface: its rectangle on screen, texture (none: plain
// colour) and clip.
struct Piece {
  Rect rect;
  int texture;  // 0 none, 1 or 2 one of two textures
  bool clipped = false;
};

struct Case {
  const char* name;
  std::vector<Piece> pieces;
  size_t draws;
};

// The two textures are static, so repeated calls give the same pointers and the draws can be
// compared by identity.
std::shared_ptr<Texture> TextureNumber(int n) {
  static auto a = std::make_shared<Texture>(), b = std::make_shared<Texture>();
  return n == 0 ? nullptr : n == 1 ? a : b;
}

// The comparisons are strict, so shared edges do not count: spans 0 to 10 and 10 to 20 fail 10 <
// 10.
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST(MergeUiCommands, MergesWhatDoesNotOverlapAndKeepsTheOrderOfWhatDoes) {
  std::vector<Piece> panels;
  for (int i = 0; i < 30; ++i) {
    // Panels are 200 by 120 on a 210 by 140 grid, so neighbours keep gaps of 10 and 20. The 60
    // pieces can therefore go out as one draw of panels and one of labels.
    Rect panel{static_cast<float>(i % 6) * 210, static_cast<float>(i / 6) * 140, 200, 120};
    panels.push_back({panel, 0});
    panels.push_back({{panel.x + 20, panel.y + 50, 160, 20}, 1});  // its label, over it
  }
  const Case cases[] = {
      {"panels with labels inside", panels, 2},
      {"a panel over the label before it",
       {{{0, 0, 100, 100}, 0}, {{10, 10, 50, 20}, 1}, {{40, 0, 100, 100}, 0}},
       3},
      {"a chain of overlaps",
       {{{0, 0, 10, 10}, 0}, {{20, 0, 10, 10}, 1}, {{25, 0, 10, 10}, 0}, {{30, 0, 10, 10}, 1}},
       4},
      {"touching edges share no pixel",
       {{{0, 0, 10, 10}, 0}, {{10, 0, 10, 10}, 1}, {{0, 10, 10, 10}, 0}, {{10, 10, 10, 10}, 1}},
       2},
      {"two textures, no overlap",
       {{{0, 0, 10, 10}, 1}, {{20, 0, 10, 10}, 2}, {{40, 0, 10, 10}, 1}, {{60, 0, 10, 10}, 2}},
       2},
      {"clipped and unclipped stay apart", {{{0, 0, 10, 10}, 1, true}, {{20, 0, 10, 10}, 1}}, 2},
      {"one shape", {{{0, 0, 10, 10}, 0}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiMesh mesh;
    std::map<std::uint32_t, size_t> pieceOfVertex;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      const Piece& p = c.pieces[i];
      mesh.SetTexture(TextureNumber(p.texture));
      mesh.SetClip(p.clipped, {0, 0, 500, 500});
      // Must run before AddRect, while vertices().size() is still the index of the first of the
      // four vertices about to be added.
      for (std::uint32_t k = 0; k < 4; ++k)
        pieceOfVertex[static_cast<std::uint32_t>(mesh.vertices().size()) + k] = i;
      mesh.AddRect(p.rect, {0, 0, 1, 1}, Color32{255, 255, 255, 255});
    }
    UiBatches out = MergeUiCommands(mesh);
    EXPECT_EQ(out.commands.size(), c.draws);
    // Merging may move indices but must not drop or add one.
    ASSERT_EQ(out.indices.size(), mesh.indices().size());

    // The drawing sequence of pieces, and each draw's state matching its pieces.
    std::vector<size_t> sequence;
    for (const UiDrawCommand& d : out.commands) {
      ASSERT_LE(d.firstIndex + d.indexCount, out.indices.size());
      // A rectangle is two triangles, six indices, so the first index of each group is enough to
      // identify its piece.
      for (std::uint32_t k = d.firstIndex; k < d.firstIndex + d.indexCount; k += 6) {
        size_t piece = pieceOfVertex.at(out.indices[k]);
        EXPECT_EQ(d.texture, TextureNumber(c.pieces[piece].texture));
        EXPECT_EQ(d.clipped, c.pieces[piece].clipped);
        sequence.push_back(piece);
      }
    }
    ASSERT_EQ(sequence.size(), c.pieces.size());
    std::vector<size_t> position(c.pieces.size());
    // Inverts the sequence: drawing pieces 1, 2, 0 gives piece 0 position 2, piece 1 position 0
    // and piece 2 position 1.
    for (size_t s = 0; s < sequence.size(); ++s) position[sequence[s]] = s;
    // Pairs that do not overlap are skipped, as they may be drawn in either order.
    for (size_t a = 0; a < c.pieces.size(); ++a)
      for (size_t b = a + 1; b < c.pieces.size(); ++b)
        if (Overlap(c.pieces[a].rect, c.pieces[b].rect)) {
          EXPECT_LT(position[a], position[b]) << "piece " << b << " now under piece " << a;
        }
  }
}

}  // namespace
