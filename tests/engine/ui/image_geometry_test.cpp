#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image_geometry.h"

namespace engine {
namespace {

float Area(const std::vector<UiVertex>& tris) {
  float area = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vector2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST(ImageGeometry, PreservedAspectFitsAndFollowsThePivot) {
  Rect box{0, 0, 200, 100};
  EXPECT_EQ(PreserveAspectRect(box, {50, 50}, {0.5f, 0.5f}), (Rect{50, 0, 100, 100}));
  EXPECT_EQ(PreserveAspectRect(box, {50, 50}, {0, 0.5f}), (Rect{0, 0, 100, 100}));
  EXPECT_EQ(PreserveAspectRect(box, {400, 100}, {0.5f, 1}), (Rect{0, 50, 200, 50}));
  EXPECT_EQ(PreserveAspectRect(box, {0, 0}, {0.5f, 0.5f}), box);
}

TEST(ImageGeometry, BarsUncoverFromTheirOrigin) {
  Rect r{10, 20, 100, 40};
  Rect uv{0, 0, 1, 1};
  auto left = FilledImageTriangles(r, uv, FillMethod::Horizontal, 0, 0.25f, true);
  ASSERT_EQ(left.size(), 6u);
  float maxX = 0, minX = 1e9f;
  for (auto& v : left) {
    maxX = std::max(maxX, v.position.x);
    minX = std::min(minX, v.position.x);
  }
  EXPECT_FLOAT_EQ(minX, 10);
  EXPECT_FLOAT_EQ(maxX, 35);
  EXPECT_FLOAT_EQ(Area(left), 1000);
  auto top = FilledImageTriangles(r, uv, FillMethod::Vertical, 1, 0.5f, true);
  for (auto& v : top) EXPECT_GE(v.position.y, 40 - 1e-4f);
  // The texture is cut with the picture, not squeezed into the filled part.
  for (auto& v : left) EXPECT_NEAR(v.uv.x, (v.position.x - 10) / 100, 1e-5f);
  EXPECT_TRUE(FilledImageTriangles(r, uv, FillMethod::Horizontal, 0, 0, true).empty());
  EXPECT_TRUE(FilledImageTriangles(r, uv, FillMethod::Radial360, 0, -1, true).empty());
}

TEST(ImageGeometry, RadialFillSweepsFromItsOriginInItsDirection) {
  Rect r{0, 0, 100, 100};
  Rect uv{0, 0, 1, 1};
  struct Case {
    int origin;
    bool clockwise;
    float amount;
    Vector2 lastPoint;  // where the sweep stops
  } cases[] = {
      {0, true, 0.125f, {0, 0}},     // from the bottom, clockwise: to the lower-left corner
      {0, false, 0.125f, {100, 0}},  // anticlockwise: to the lower-right corner
      {2, true, 0.25f, {100, 50}},   // from the top, clockwise a quarter: the right middle
      {3, false, 0.5f, {100, 50}},   // from the left, half way round
      {1, true, 1, {100, 50}},       // a full turn ends where it started
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "origin " << c.origin << " amount " << c.amount);
    auto tris = FilledImageTriangles(r, uv, FillMethod::Radial360, c.origin, c.amount, c.clockwise);
    ASSERT_FALSE(tris.empty());
    EXPECT_NEAR(tris.back().position.x, c.lastPoint.x, 1e-3f);
    EXPECT_NEAR(tris.back().position.y, c.lastPoint.y, 1e-3f);
    // Whole eighths of a square cover exactly their share of it.
    EXPECT_NEAR(Area(tris), c.amount * 10000, 0.5f);
  }
}

}  // namespace
}  // namespace engine
