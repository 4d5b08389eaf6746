// Static colliders are looked at only when something tells the physics world they changed: their
// Transform or an ancestor's, their object's layer, their fields. Every such change must reach
// the queries by the next step, and nothing else needs to.
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace engine {
namespace {

using StaticChanges = physics_test::PhysicsTest;

struct Change {
  const char* name;
  // Changes the wall (a 1 m box at z = 5 under a parent at the origin) so that a ray along +z
  // from the origin meets it at `expect` (or not at all, for a negative value).
  std::function<void(BoxCollider& wall, GameObject& parent, GameObject& elsewhere)> apply;
  float expect;
};

TEST_F(StaticChanges, EveryKindOfChangeReachesTheQueriesByTheNextStep) {
  const Change changes[] = {
      {"own position",
       [](BoxCollider& w, GameObject&, GameObject&) {
         w.transform().localPosition({0, 0, 8});
       },
       7.5f},
      {"the parent's position",
       [](BoxCollider&, GameObject& p, GameObject&) {
         p.transform().position({0, 0, 2});
       },
       6.5f},
      {"the parent's scale",
       [](BoxCollider&, GameObject& p, GameObject&) {
         p.transform().localScale({1, 1, 2});
       },
       9.0f},
      {"reparented",
       [](BoxCollider& w, GameObject&, GameObject& e) {
         w.transform().SetParent(&e.transform(), false);
       },
       14.5f},
      {"size",
       [](BoxCollider& w, GameObject&, GameObject&) {
         w.size = {1, 1, 3};
       },
       3.5f},
      {"center",
       [](BoxCollider& w, GameObject&, GameObject&) {
         w.center = {0, 0, -1};
       },
       3.5f},
      {"trigger", [](BoxCollider& w, GameObject&, GameObject&) { w.isTrigger = true; }, -1},
      {"layer", [](BoxCollider& w, GameObject&, GameObject&) { w.gameObject().layer(2); }, -1},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    GameObject* parent = Make("Parent");
    GameObject* elsewhere = Make("Elsewhere");
    elsewhere->transform().position({0, 0, 10});
    BoxCollider* wall = Box("Wall", {0, 0, 5}, {1, 1, 1}, parent);
    Step(1);
    std::optional<RaycastHit> hit = Physics::Raycast(
        {0, 0, 0}, {0, 0, 1}, 30, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    c.apply(*wall, *parent, *elsewhere);
    Step(1);
    hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 30, Physics::kDefaultRaycastLayers,
                           QueryTriggerInteraction::Ignore);
    if (c.expect < 0) {
      EXPECT_FALSE(hit);
    } else {
      ASSERT_TRUE(hit);
      EXPECT_NEAR(hit->distance, c.expect, 1e-3f);
    }
    DestroyImmediate(parent);
    DestroyImmediate(elsewhere);
    Step(1);
  }
}

TEST_F(StaticChanges, TwoCollidersOnOneObjectAndACopyAreEachHeardOf) {
  BoxCollider* wall = Box("Wall", {0, 0, 5}, {1, 1, 1});
  auto* ball = wall->gameObject().AddComponent<SphereCollider>();
  ball->center = {3, 0, 0};
  Step(1);
  // Without the box, moving the object still moves the ball.
  DestroyImmediate(wall);
  Step(1);
  ball->transform().position({-3, 0, 8});
  Step(1);
  std::optional<RaycastHit> hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 30);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
  // A copy's fields tell the copy's collider, not the original's.
  SphereCollider* copy = Instantiate(*ball, Vector3{-3, 0, 20}, Quaternion::identity());
  Step(1);
  copy->radius = 2;
  Step(1);
  hit = Physics::Raycast({0, 0, 12}, {0, 0, 1}, 30);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 6, 1e-3f);
  hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 30);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3f) << "the original keeps its radius";
}

}  // namespace
}  // namespace engine
