/*
 * Checks an axis-aligned box that is built from a centre and a full size but keeps half sizes as
 * its extents. Most cases start from one shared box, copied before anything changes it, so the
 * tests stay independent. Expected corners come from centre minus and plus extents, and the
 * surface counts as part of the box both for points and for other boxes.
 */
#include "engine/math/bounds.h"

#include <gtest/gtest.h>

using engine::Bounds;
using engine::Vector3;

namespace {

const Bounds kUnitAt{{1, 2, 3}, {2, 2, 2}};  // spans 0..2, 1..3, 2..4

}  // namespace

TEST(Bounds, SizeMinAndMaxFollowCenterAndExtents) {
  EXPECT_EQ(kUnitAt.extents, (Vector3{1, 1, 1}));
  EXPECT_EQ(kUnitAt.min(), (Vector3{0, 1, 2}));
  EXPECT_EQ(kUnitAt.max(), (Vector3{2, 3, 4}));
  EXPECT_EQ(Bounds::FromMinMax({0, 1, 2}, {2, 3, 4}), kUnitAt);
  Bounds b = kUnitAt;
  // Setting one corner holds the other still, so centre and extents both change: x now spans 0..4,
  // giving centre 2 and size 4.
  b.max({4, 3, 4});
  EXPECT_EQ(b.min(), (Vector3{0, 1, 2}));
  EXPECT_EQ(b.size(), (Vector3{4, 2, 2}));
}

TEST(Bounds, ContainsCountsTheSurfaceAsInside) {
  const std::pair<Vector3, bool> cases[] = {
      {{1, 2, 3}, true},      {{0, 1, 2}, true},      {{2, 3, 4}, true},    {{2, 2, 3}, true},
      {{2.01f, 2, 3}, false}, {{1, 0.99f, 3}, false}, {{1, 2, 4.5f}, false}};
  for (auto [p, inside] : cases)
    EXPECT_EQ(kUnitAt.Contains(p), inside) << p.x << " " << p.y << " " << p.z;
}

TEST(Bounds, EncapsulateGrowsOnlyWhenNeeded) {
  Bounds b = kUnitAt;
  b.Encapsulate(Vector3{1, 2, 3});
  EXPECT_EQ(b, kUnitAt);
  b.Encapsulate(Vector3{-2, 2, 6});
  EXPECT_EQ(b.min(), (Vector3{-2, 1, 2}));
  EXPECT_EQ(b.max(), (Vector3{2, 3, 6}));
  // This box spans -0.5..0.5 on x and z and 9.5..10.5 on y, so only the top of y and the bottom of
  // z move.
  b.Encapsulate(Bounds{{0, 10, 0}, {1, 1, 1}});
  EXPECT_EQ(b.max(), (Vector3{2, 10.5f, 6}));
  EXPECT_EQ(b.min(), (Vector3{-2, 1, -0.5f}));
}

TEST(Bounds, ExpandGrowsTheSize) {
  Bounds b = kUnitAt;
  // The amount is added to the whole size, half on each side: 2 + 2 = 4 per axis, with the centre
  // unmoved. A negative amount shrinks its axis.
  b.Expand(2);
  EXPECT_EQ(b.size(), (Vector3{4, 4, 4}));
  EXPECT_EQ(b.center, kUnitAt.center);
  b.Expand(Vector3{0, -2, 0});
  EXPECT_EQ(b.size(), (Vector3{4, 2, 4}));
}

TEST(Bounds, IntersectsIncludesTouching) {
  const std::pair<Bounds, bool> cases[] = {
      {Bounds{{2, 2, 3}, {1, 1, 1}}, true},           // overlapping a face
      {Bounds{{3, 2, 3}, {2, 2, 2}}, true},           // touching at x = 2
      {Bounds{{3.1f, 2, 3}, {2, 2, 2}}, false},       // a gap on x only
      {Bounds{{1, 2, 3}, {0.5f, 0.5f, 0.5f}}, true},  // inside
      {Bounds{{1, 2, 3}, {10, 10, 10}}, true},        // around
      {Bounds{{1, 5, 10}, {2, 2, 2}}, false},
  };
  for (auto& [other, hit] : cases) {
    EXPECT_EQ(kUnitAt.Intersects(other), hit) << other.center.x;
    // Asked both ways round, since overlap must not depend on which box is the receiver.
    EXPECT_EQ(other.Intersects(kUnitAt), hit) << other.center.x;
  }
}

TEST(Bounds, ClosestPointAndDistance) {
  EXPECT_EQ(kUnitAt.ClosestPoint({1, 2, 3.5f}), (Vector3{1, 2, 3.5f}));
  // Each coordinate is clamped to the box by itself: 5 becomes 2, 2 stays, -1 becomes 2. The
  // offsets 3, 0 and 3 give the squared distance 9 + 9.
  EXPECT_EQ(kUnitAt.ClosestPoint({5, 2, -1}), (Vector3{2, 2, 2}));
  EXPECT_EQ(kUnitAt.SqrDistance({5, 2, -1}), 9 + 9);
  EXPECT_EQ(kUnitAt.SqrDistance({1, 2, 3}), 0);
}
