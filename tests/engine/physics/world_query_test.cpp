/*
 * Checks what ray casts, sphere casts and overlap tests report from a physics world. The fixture
 * puts four tagged boxes along +x, and the tests identify a hit by reading its tag back from the
 * hit's user value. One table of cases drives both the ray and the sphere test, with distances
 * written for the ray. Later tests feed in bad numbers, move and destroy an actor, and query a
 * body made of two shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "world_builders.h"

namespace engine {
namespace {

using namespace physics_test;

// Serves both as an unlimited cast length and, in the bad input test, as an invalid position or
// direction.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Along +x from the origin: a trigger (tag 1) at 1.5..2.5, a box on layer 2
// "Ignore Raycast" (tag 2) at 2.75..3.25, a default box (tag 3) at 4.5..5.5,
// and a box on layer 9 (tag 4) at 9.5..10.5.
class QueryWorld : public ::testing::Test {
 protected:
  QueryWorld() : world(layers) {
    AddActor(world, {2, 0, 0}, BoxShape({1, 1, 1}, Tag(1)), ActorOptions::Trigger());
    // Box sizes are full edge lengths, so 0.5 centred on x = 3 gives faces at 2.75 and 3.25.
    AddActor(world, {3, 0, 0}, BoxShape({0.5f, 1, 1}, Tag(2)), ActorOptions::Layer(2));
    AddActor(world, {5, 0, 0}, BoxShape({1, 1, 1}, Tag(3)));
    AddActor(world, {10, 0, 0}, BoxShape({1, 1, 1}, Tag(4)), ActorOptions::Layer(9));
  }
  // Must stay above world: members are initialised in declaration order, and world is constructed
  // from this matrix.
  CollisionMatrix layers;
  PhysicsWorld world;
};

// One cast along +x, used by both the ray test and the sphere test.
struct CastCase {
  const char* name;
  Vector3 origin;
  int mask;
  bool hitTriggers;
  float maxDistance;
  int expectTag;  // 0: no hit
  // Ray distance from origin to the near face; not read when no hit is expected.
  float expectDistance;
};

// The limits must suit the ray and the 0.25 sphere alike. The default box starts at 4.5, so the
// sphere meets it after 4.25: a limit of 4.2 misses for both and 4.6 hits for both. A cast that
// starts inside a shape does not report that shape, so from x = 5 the next hit is the layer 9 box
// at 9.5 - 5 = 4.5.
const CastCase kCastCases[] = {
    {"default mask, triggers hit",
     {0, 0, 0},
     LayerMask::kDefaultRaycastLayers,
     true,
     kInf,
     1,
     1.5f},
    {"triggers ignored, layer 2 skipped",
     {0, 0, 0},
     LayerMask::kDefaultRaycastLayers,
     false,
     kInf,
     3,
     4.5f},
    {"every layer, triggers ignored", {0, 0, 0}, LayerMask::kAllLayers, false, kInf, 2, 2.75f},
    {"short of the box", {0, 0, 0}, LayerMask::kDefaultRaycastLayers, false, 4.2f, 0, 0},
    {"just reaching the box", {0, 0, 0}, LayerMask::kDefaultRaycastLayers, false, 4.6f, 3, 4.5f},
    {"mask of layer 9 only", {0, 0, 0}, 1 << 9, true, kInf, 4, 9.5f},
    {"empty mask", {0, 0, 0}, 0, true, kInf, 0, 0},
    {"start inside a box", {5, 0, 0}, LayerMask::kDefaultRaycastLayers, false, kInf, 4, 4.5f},
    {"start inside the trigger", {2, 0, 0}, LayerMask::kDefaultRaycastLayers, true, kInf, 3, 2.5f},
    {"negative distance", {0, 0, 0}, LayerMask::kAllLayers, true, -1, 0, 0},
};

TEST_F(QueryWorld, RaycastOptions) {
  for (const CastCase& c : kCastCases) {
    SCOPED_TRACE(c.name);
    const std::optional<QueryHit> hit =
        world.Raycast(c.origin, {1, 0, 0}, c.maxDistance, QueryFilter{c.mask, c.hitTriggers, {}});
    const bool found = hit.has_value();
    // Fatal on a mismatch, because the lines below dereference hit.
    ASSERT_EQ(found, c.expectTag != 0);
    if (!found) continue;
    EXPECT_EQ(TagOf(hit->user), c.expectTag);
    EXPECT_NEAR(hit->distance, c.expectDistance, 1e-3f);
    EXPECT_NEAR(hit->point.x, c.origin.x + c.expectDistance, 1e-3f);
    // The normal faces back against the cast.
    EXPECT_NEAR(hit->normal.x, -1, 1e-3f);
  }
}

TEST_F(QueryWorld, SphereCastOptions) {
  constexpr float r = 0.25f;
  for (const CastCase& c : kCastCases) {
    SCOPED_TRACE(c.name);
    // The sphere touches a face r before its center would reach it.
    const std::optional<QueryHit> hit = world.SphereCast(c.origin, r, {1, 0, 0}, c.maxDistance,
                                                         QueryFilter{c.mask, c.hitTriggers, {}});
    const bool found = hit.has_value();
    ASSERT_EQ(found, c.expectTag != 0);
    if (!found) continue;
    EXPECT_EQ(TagOf(hit->user), c.expectTag);
    // Distance is how far the centre travels: a face at 4.5 is met after 4.25.
    EXPECT_NEAR(hit->distance, c.expectDistance - r, 2e-3f);
    // The contact point lies on the face itself, so r is not subtracted here.
    EXPECT_NEAR(hit->point.x, c.origin.x + c.expectDistance, 2e-2f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-2f);
  }
}

TEST_F(QueryWorld, RaycastAllListsEveryHitNearestFirst) {
  QueryHit hits[8];
  const HitCount all = world.RaycastAll({0, 0, 0}, {1, 0, 0}, kInf,
                                        QueryFilter{LayerMask::kAllLayers, true, {}}, hits);
  ASSERT_EQ(all.count, 4);
  EXPECT_FALSE(all.truncated);
  // Tags were numbered by rising x, so nearest first means tags 1 to 4.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(TagOf(hits[i].user), i + 1);
  // Only tag 3 remains: the trigger is filtered by the flag, tag 2 by the mask, and tag 4 at 9.5
  // lies beyond the length of 5.
  EXPECT_EQ(world
                .RaycastAll({0, 0, 0}, {1, 0, 0}, 5,
                            QueryFilter{LayerMask::kDefaultRaycastLayers, false, {}}, hits)
                .count,
            1);
  // A short span keeps the nearest hits, in order.
  const HitCount two =
      world.RaycastAll({0, 0, 0}, {1, 0, 0}, kInf, QueryFilter{LayerMask::kAllLayers, true, {}},
                       std::span<QueryHit>(hits, 2));
  EXPECT_EQ(two.count, 2);
  // Four shapes match but only two fit, which the flag has to report.
  EXPECT_TRUE(two.truncated);
  EXPECT_EQ(TagOf(hits[0].user), 1);
  EXPECT_EQ(TagOf(hits[1].user), 2);
}

TEST_F(QueryWorld, OverlapSphereFindsTouchedShapesByMaskAndTriggerRule) {
  QueryHit hits[4];
  // The sphere covers x from 2.1 to 3.1, touching the trigger that ends at 2.5 and the box that
  // starts at 2.75. Fatal on a mismatch, as both entries are read next.
  ASSERT_EQ(
      world.OverlapSphere({2.6f, 0, 0}, 0.5f, QueryFilter{LayerMask::kAllLayers, true, {}}, hits)
          .count,
      2);
  EXPECT_EQ(TagOf(hits[0].user), 1);
  EXPECT_EQ(TagOf(hits[1].user), 2);
  // Same sphere, but the flag now drops the trigger and the mask drops the layer 2 box.
  EXPECT_EQ(world
                .OverlapSphere({2.6f, 0, 0}, 0.5f,
                               QueryFilter{LayerMask::kDefaultRaycastLayers, false, {}}, hits)
                .count,
            0);
  // Covers 6.5 to 8.5, inside the gap between the faces at 5.5 and 9.5.
  EXPECT_EQ(
      world.OverlapSphere({7.5f, 0, 0}, 1.0f, QueryFilter{LayerMask::kAllLayers, true, {}}, hits)
          .count,
      0)
      << "nothing within a metre of 7.5";
}

TEST_F(QueryWorld, BadInputFindsNothingAndLeavesTheWorldUsable) {
  std::optional<QueryHit> hit;
  const QueryFilter all{LayerMask::kAllLayers, true, {}};
  EXPECT_FALSE((hit = world.Raycast({kNaN, 0, 0}, {1, 0, 0}, 10, all)));
  EXPECT_FALSE((hit = world.Raycast({0, 0, 0}, {kInf, 0, 0}, 10, all)));
  // A zero vector gives no direction to cast in.
  EXPECT_FALSE((hit = world.Raycast({0, 0, 0}, {0, 0, 0}, 10, all)));
  EXPECT_FALSE((hit = world.Raycast({0, 0, 0}, {1, 0, 0}, kNaN, all)));
  // A zero radius is refused, not treated as a ray.
  EXPECT_FALSE((hit = world.SphereCast({0, 0, 0}, 0, {1, 0, 0}, 10, all)));
  EXPECT_FALSE((hit = world.SphereCast({0, 0, 0}, -1, {1, 0, 0}, 10, all)));
  EXPECT_FALSE((hit = world.SphereCast({0, 0, 0}, kNaN, {1, 0, 0}, 10, all)));
  QueryHit hits[4];
  EXPECT_EQ(world.OverlapSphere({0, kInf, 0}, 1, all, hits).count, 0);
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, -2, all, hits).count, 0);
  // One descriptor is reused, and the bad shape is replaced by a valid one before the position is
  // spoiled, so each refusal has a single cause.
  ActorDesc bad;
  bad.shapes.push_back(BoxShape({1, 0, 1}));
  EXPECT_FALSE(world.CreateActor(bad));
  bad.shapes[0] = SphereShape(kNaN);
  EXPECT_FALSE(world.CreateActor(bad));
  bad.shapes[0] = SphereShape(1);
  bad.position = {0, kNaN, 0};
  EXPECT_FALSE(world.CreateActor(bad));
  // After all the refusals the trigger at 1.5 is still found, since this filter accepts triggers.
  EXPECT_TRUE((hit = world.Raycast({0, 0, 0}, {1, 0, 0}, 10, all)));
  EXPECT_EQ(TagOf(hit->user), 1);
}

TEST_F(QueryWorld, IgnoredActorAndMovedStaticShapes) {
  // The fixture's boxes all start at x = 1.5 or beyond, so a ray along +z from the origin can meet
  // only this wall.
  const ActorHandle wall = AddActor(world, {0, 0, 3}, BoxShape({1, 1, 1}, Tag(7)));
  std::optional<QueryHit> hit;
  const QueryFilter all{LayerMask::kAllLayers, true, {}};
  ASSERT_TRUE((hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 10, all)));
  EXPECT_EQ(TagOf(hit->user), 7);
  // The filter's last field names an actor to skip; with the wall skipped, nothing is left on the
  // path.
  EXPECT_FALSE((hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 10,
                                    QueryFilter{LayerMask::kAllLayers, true, wall})));
  // The next cast must see the new pose with no simulation step in between: the near face moves
  // from 2.5 to 6 - 0.5 = 5.5.
  ASSERT_TRUE(world.SetPose(wall, {0, 0, 6}, Quaternion::identity()));
  ASSERT_TRUE((hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 10, all)));
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f) << "queries see a static shape where it was moved";
  world.DestroyActor(wall);
  EXPECT_FALSE((hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 10, all)));
  // The handle outlives its actor, so it must be recognised as stale.
  EXPECT_FALSE(world.IsValid(wall));
}

// One body carries a box on layer 0 and a sphere on layer 2, to show that tag, index and layer
// come from the shape that was hit and not from the body as a whole.
TEST(PhysicsQueries, CompoundShapesReportTheShapeHitAndItsLayer) {
  CollisionMatrix layers;
  PhysicsWorld world(layers);
  ActorDesc d;
  d.kind = ActorKind::Dynamic;
  d.shapes.push_back(BoxShape({1, 1, 1}, Tag(1), 0));
  d.shapes.push_back(SphereShape(0.5f, Tag(2), 2));
  // Raises the sphere well above the box, whose top is at 0.5, so a ray at y = 3 meets only the
  // sphere and one at y = 0 only the box.
  d.shapes[1].localPosition = {0, 3, 0};
  world.gravity({0, 0, 0});
  const ActorHandle body = world.CreateActor(d);
  ASSERT_TRUE(body);
  std::optional<QueryHit> hit;
  ASSERT_TRUE((hit = world.Raycast({-5, 3, 0}, {1, 0, 0}, 10,
                                   QueryFilter{LayerMask::kAllLayers, true, {}})));
  EXPECT_EQ(TagOf(hit->user), 2);
  // Index into the descriptor's shapes, in the order they were added.
  EXPECT_EQ(hit->shape, 1);
  // The sphere's near side is at x = -0.5, which is 4.5 from the start at -5.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_FALSE((hit = world.Raycast({-5, 3, 0}, {1, 0, 0}, 10,
                                    QueryFilter{LayerMask::kDefaultRaycastLayers, true, {}})))
      << "the sphere is on layer 2";
  // The same mask still finds the box, so the masked sphere does not hide the rest of its body.
  ASSERT_TRUE((hit = world.Raycast({-5, 0, 0}, {1, 0, 0}, 10,
                                   QueryFilter{LayerMask::kDefaultRaycastLayers, true, {}})));
  EXPECT_EQ(TagOf(hit->user), 1);
}

}  // namespace
}  // namespace engine
