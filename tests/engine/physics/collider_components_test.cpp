/*
 * Checks how collider components answer Physics queries: which ones a mask and the trigger rule
 * admit, how hits fill a caller's span, and how shapes follow Transforms, scale and edited fields.
 * Shape and Transform edits to colliders already queried are followed by a frame or
 * Physics::SyncTransforms before the next query, since that is when the change is picked up.
 * Refused input is checked through the fixture's log, cleared just before the bad values go in.
 * The scene tests write JSON to a temporary data folder and load it through SceneManager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/data/register.h"
#include "engine/data/registry.h"
#include "engine/data/scene_manager.h"
#include "physics_fixture.h"
#include "support/data_folder.h"

namespace engine {

// A component with the field types game components use for physics.
class QuerySettings : public Component {
 public:
  LayerMask mask;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
};

// The string is the type name that scene data uses, so the Eye object below asks for
// PhysicsTestQuerySettings and not for the class name.
ENGINE_REGISTER_COMPONENT(QuerySettings, "PhysicsTestQuerySettings") {
  t.Field("mask", &QuerySettings::mask).Field("triggers", &QuerySettings::triggers);
}

namespace {

using namespace physics_test;

using Colliders = PhysicsTest;

TEST_F(Colliders, QueriesFollowTheDefaultMaskAndTheTriggerRule) {
  BoxCollider* zone = Box("Zone", {2, 0, 0}, {1, 1, 1});
  zone->isTrigger = true;
  BoxCollider* hidden = Box("Hidden", {3, 0, 0}, {0.5f, 1, 1});
  // The default raycast mask leaves out layer 2, so a ray with that mask passes through this box
  // and only kAllLayers finds it.
  hidden->gameObject().layer(2);
  BoxCollider* wall = Box("Wall", {5, 0, 0}, {1, 1, 1});
  struct Case {
    const char* name;
    int mask;
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    Collider* expect;
  };
  // Along +x the near faces are zone 1.5, hidden 2.75 and wall 4.5, and each case expects the
  // nearest one admitted. With the global rule off and the default mask, zone and hidden both drop
  // out and the wall is left; ignoring triggers on all layers drops only the zone, so hidden comes
  // first.
  const Case cases[] = {
      {"defaults", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, zone},
      {"global rule off", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false,
       wall},
      {"collide overrides the global rule", Physics::kDefaultRaycastLayers,
       QueryTriggerInteraction::Collide, false, zone},
      {"ignore", Physics::kAllLayers, QueryTriggerInteraction::Ignore, true, hidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Physics::queriesHitTriggers(c.globalHitsTriggers);
    std::optional<RaycastHit> hit;
    ASSERT_TRUE(
        (hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, c.mask, c.triggers)));
    EXPECT_EQ(hit->collider.get(), c.expect);
    EXPECT_EQ(hit->gameObject(), &c.expect->gameObject());
    EXPECT_EQ(hit->transform(), &c.expect->transform());
    EXPECT_EQ(hit->rigidbody(), nullptr);
    std::optional<RaycastHit> sphere;
    ASSERT_TRUE((sphere = Physics::SphereCast({0, 0, 0}, 0.2f, {1, 0, 0}, Physics::kInfinity,
                                              c.mask, c.triggers)));
    EXPECT_EQ(sphere->collider.get(), c.expect);
  }
  // The trigger rule is global and outlives a query, so it is set here for the calls below,
  // whatever the last case left.
  Physics::queriesHitTriggers(true);
  RaycastHit hits[4];
  const HitCount all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 10, Physics::kAllLayers,
                                           QueryTriggerInteraction::UseGlobal, hits);
  EXPECT_EQ(all.count, 3);
  EXPECT_FALSE(all.truncated);
  EXPECT_EQ(hits[2].collider.get(), wall);
  // No mask is passed, so the default one skips hidden and leaves the zone and the wall.
  EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.2f, {1, 0, 0}, 10, hits).count, 2);
  Collider* near[2] = {};
  // The sphere covers x = 2.1 to 3.1 and so reaches both the zone's end at 2.5 and hidden's start
  // at 2.75. Without a mask, OverlapSphere finds layer 2 as well, unlike the casts.
  const HitCount overlap = Physics::OverlapSphere({2.6f, 0, 0}, 0.5f, near);
  ASSERT_EQ(overlap.count, 2);
  EXPECT_FALSE(overlap.truncated);
  EXPECT_EQ(near[0], zone);
  EXPECT_EQ(near[1], hidden);
}

TEST_F(Colliders, QueriesOfManyHitsKeepTheFirstOnesInASmallSpan) {
  Box("Near", {2, 0, 0}, {1, 1, 1});
  BoxCollider* middle = Box("Middle", {4, 0, 0}, {1, 1, 1});
  Box("Far", {6, 0, 0}, {1, 1, 1});
  RaycastHit two[2];
  // Near faces lie at 1.5, 3.5 and 5.5, so three boxes compete for two slots and the nearest two
  // are kept, in order of distance.
  const HitCount rays = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 10, two);
  EXPECT_EQ(rays.count, 2);
  EXPECT_TRUE(rays.truncated);
  EXPECT_NEAR(two[0].distance, 1.5f, 1e-4f);
  EXPECT_EQ(two[1].collider.get(), middle);
  // An empty span is valid input: nothing is written, and truncated still tells that something was
  // there.
  const HitCount none = Physics::SphereCastAll({0, 0, 0}, 0.2f, {1, 0, 0}, 10, {});
  EXPECT_EQ(none.count, 0);
  EXPECT_TRUE(none.truncated);
  // The far box begins at 5.5, beyond the 5 m range, so a full span alone does not count as
  // truncated.
  EXPECT_FALSE(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 5, two).truncated)
      << "two hits within 5 m fill the span exactly";
  Collider* one[1] = {};
  // The sphere reaches x = 1.8 to 4.2 and touches both Near and Middle, each 0.5 m from its
  // center, so distance could not decide which one is kept.
  const HitCount overlap = Physics::OverlapSphere({3, 0, 0}, 1.2f, one);
  EXPECT_EQ(overlap.count, 1);
  EXPECT_TRUE(overlap.truncated);
  EXPECT_EQ(one[0]->gameObject().name(), "Near") << "the first to join";
}

TEST_F(Colliders, BadQueryInputIsRefusedWithOneLine) {
  Box("Wall", {5, 0, 0}, {1, 1, 1});
  log.Clear();
  EXPECT_FALSE(Physics::Raycast({std::nanf(""), 0, 0}, {1, 0, 0}));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1, {1, 0, 0}));
  Collider* near[4] = {};
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0, near).count, 0);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "a zero direction finds nothing";
  // Four queries fail but three lines are logged: a zero direction is a quiet miss, not refused
  // input.
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.Count("Physics.Raycast"), 1);
  EXPECT_EQ(log.Count("Physics.SphereCast: radius"), 1);
  EXPECT_EQ(log.Count("Physics.OverlapSphere: radius"), 1);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
}

TEST_F(Colliders, StaticCollidersFollowTheirTransformAndScale) {
  BoxCollider* door = Box("Door", {0, 0, 3}, {2, 2, 0.2f});
  std::optional<RaycastHit> hit;
  ASSERT_TRUE((hit = Physics::Raycast({0, 0, 0}, {0, 0, 1})));
  // The door is 0.2 m thick, so its near face is at 3 - 0.1 = 2.9.
  EXPECT_NEAR(hit->distance, 2.9f, 1e-3f);
  Step(1);
  door->transform().position({0, 0, 6});
  Step(1);  // a new frame: queries see the move
  ASSERT_TRUE((hit = Physics::Raycast({0, 0, 0}, {0, 0, 1})));
  EXPECT_NEAR(hit->distance, 5.9f, 1e-3f);
  door->transform().localScale({1, 1, 5});  // 1 m thick now
  Physics::SyncTransforms();
  // Scaled to 1 m thick around z = 6, the near face comes forward to 5.5.
  ASSERT_TRUE((hit = Physics::Raycast({0, 0, 0}, {0, 0, 1})));
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
  // A parent's move carries the child collider along.
  GameObject* frame = Make("Frame");
  // The frame has not been moved yet, so parenting leaves the door at (0, 0, 6); the frame's move
  // then carries it to (3, 0, 6), where it spans x = 2 to 4 and the ray at x = 0 misses.
  door->transform().SetParent(&frame->transform());
  frame->transform().position({3, 0, 0});
  Physics::SyncTransforms();
  EXPECT_FALSE((hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10)));
  ASSERT_TRUE((hit = Physics::Raycast({3, 0, 0}, {0, 0, 1})));
  EXPECT_EQ(hit->collider.get(), door);
  const Bounds b = door->bounds();
  EXPECT_NEAR(b.min().z, 5.5f, 1e-3f);
  EXPECT_NEAR(b.max().z, 6.5f, 1e-3f);
  EXPECT_NEAR(b.center.x, 3, 1e-3f);
}

TEST_F(Colliders, CentresAndScalesShapeEveryKind) {
  GameObject* go = Make("Thing");
  go->transform().position({0, 0, 5});
  go->transform().localScale({2, 2, 2});
  auto* sphere = go->AddComponent<SphereCollider>();
  sphere->center = {0, 1, 0};  // 2 m up once scaled
  sphere->radius = 0.5f;       // 1 m once scaled
  std::optional<RaycastHit> hit;
  // The scaled ball is centered at (0, 2, 5) with radius 1, so a ray at height 2 meets it after 5
  // - 1 = 4 m.
  ASSERT_TRUE((hit = Physics::Raycast({0, 2, 0}, {0, 0, 1})));
  EXPECT_NEAR(hit->distance, 4, 1e-3f);
  GameObject* pole = Make("Pole");
  pole->transform().position({5, 0, 0});
  pole->transform().localScale({1, 3, 1});
  auto* capsule = pole->AddComponent<CapsuleCollider>();
  capsule->radius = 0.25f;
  capsule->height = 1;  // 3 m tall once scaled
  capsule->direction = CapsuleAxis::Y;
  // The scaled pole reaches from y = -1.5 to 1.5, so 1.3 hits and 1.6 passes over.
  EXPECT_TRUE(Physics::Raycast({0, 1.3f, 0}, {1, 0, 0}, 10));
  EXPECT_FALSE(Physics::Raycast({0, 1.6f, 0}, {1, 0, 0}, 10));
  // Lying along x: the radius grows with the largest cross scale to 0.75 m,
  // and a capsule shorter than its caps is a ball.
  capsule->direction = CapsuleAxis::X;
  Physics::SyncTransforms();
  ASSERT_TRUE((hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10)));
  // The length along x stays 1 m, less than two caps of 0.75, so the shape is a ball and the hit
  // is at 5 - 0.75 = 4.25.
  EXPECT_NEAR(hit->distance, 4.25f, 0.01f);
  EXPECT_FALSE(Physics::Raycast({0, 0.8f, 0}, {1, 0, 0}, 10));
}

TEST_F(Colliders, BadSizesAreRefusedWithOneLineAndKeepTheLastGoodShape) {
  BoxCollider* box = Box("Crate", {0, 0, 3}, {1, 1, 1});
  Step(1);
  log.Clear();
  box->size = {0, 1, 1};
  // Several fixed steps run with the bad size still set, yet the log may hold only one line for
  // it.
  Run(0.1);
  EXPECT_EQ(log.Count("BoxCollider on Crate: size (0, 1, 1) must be positive"), 1);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
  // A different bad value is reported anew, with its own numbers.
  box->size = {1, std::numeric_limits<float>::infinity(), 1};
  Run(0.1);
  EXPECT_EQ(log.Count("BoxCollider on Crate: size (1, inf, 1)"), 1);
  // An axis number that names no axis (scene data reads any small number).
  auto* pole = Make("Pole")->AddComponent<CapsuleCollider>();
  pole->direction = static_cast<CapsuleAxis>(5);
  Run(0.1);
  EXPECT_EQ(log.Count("CapsuleCollider on Pole: direction 5 must be 0, 1 or 2"), 1);
  // A good size takes effect again after refusals: the near face is at 3 - 1 = 2, where the old 1
  // m box would give 2.5.
  box->size = {2, 2, 2};
  Physics::SyncTransforms();
  std::optional<RaycastHit> hit;
  ASSERT_TRUE((hit = Physics::Raycast({0, 0, 0}, {0, 0, 1})));
  EXPECT_NEAR(hit->distance, 2, 1e-3f);
  // Never good: takes no part until it is.
  GameObject* flat = Make("Flat");
  // Keeping the object inactive lets the bad size be set before the collider joins, so there is no
  // earlier good shape to fall back on.
  flat->SetActive(false);
  flat->transform().position({0, 0, -3});
  auto* sheet = flat->AddComponent<BoxCollider>();
  sheet->size = {1, -1, 1};
  flat->SetActive(true);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 10));
  EXPECT_EQ(log.Count("BoxCollider on Flat: size (1, -1, 1) must be positive"), 1);
  // With no shape ever accepted, the bounds are empty.
  EXPECT_EQ(sheet->bounds().size(), Vector3::zero());
}

TEST_F(Colliders, StaticCollidersAreListedForTheNavigationBuilder) {
  BoxCollider* floor = Floor(20);
  BoxCollider* wall = Box("Wall", {0, 1, 5}, {4, 2, 0.5f});  // not marked: an obstacle
  BoxCollider* zone = Box("Zone", {0, 1, 0}, {1, 1, 1});
  zone->isTrigger = true;
  Ball("Loose", {3, 1, 0}, 0.3f);  // has a body: not static
  StaticColliderInfo list[4];
  // Triggers are left out unless true is passed, and the ball is out either way because of its
  // Rigidbody; that leaves the floor and the wall.
  ASSERT_EQ(Physics::StaticColliderCount(), 2);
  HitCount n = Physics::GetStaticColliders(list);
  ASSERT_EQ(n.count, 2);
  EXPECT_FALSE(n.truncated);
  EXPECT_EQ(list[0].collider, floor);
  EXPECT_TRUE(list[0].walkable);
  EXPECT_EQ(list[0].shape.type, ShapeType::Box);
  // Half extents are half the box's size: 20 by 1 by 20 gives 10, 0.5, 10.
  EXPECT_EQ(list[0].shape.halfExtents, Vector3(10, 0.5f, 10));
  EXPECT_NEAR(list[0].bounds.max().y, 0, 1e-4f);
  EXPECT_EQ(list[1].collider, wall);
  EXPECT_FALSE(list[1].walkable);
  EXPECT_EQ(list[1].position, Vector3(0, 1, 5));
  EXPECT_EQ(Physics::StaticColliderCount(true), 3);
  n = Physics::GetStaticColliders(list, true);
  EXPECT_EQ(n.count, 3);
  EXPECT_FALSE(n.truncated);
  // A span too short takes the first colliders and says there were more.
  n = Physics::GetStaticColliders(std::span(list, 2), true);
  EXPECT_EQ(n.count, 2);
  EXPECT_TRUE(n.truncated);
  EXPECT_EQ(list[1].collider, wall);
  n = Physics::GetStaticColliders(std::span<StaticColliderInfo>(), true);
  EXPECT_EQ(n.count, 0);
  EXPECT_TRUE(n.truncated);
  // Deactivating the object takes its collider off the list, so even with triggers included only
  // the floor and the wall remain.
  zone->gameObject().SetActive(false);
  EXPECT_EQ(Physics::StaticColliderCount(true), 2);
  n = Physics::GetStaticColliders(list, true);
  EXPECT_EQ(n.count, 2);
  EXPECT_FALSE(n.truncated);
}

class ColliderScene : public PhysicsTest {
 protected:
  ColliderScene() {
    std::filesystem::create_directories(dir / "scenes");
    data.Write("build.json", R"({"scenes": ["Level"]})");
  }
  testing_support::DataFolder data{"physics-data"};
  // Refers to the path of data, so it must stay declared after data: members are initialized in
  // declaration order.
  const std::filesystem::path& dir = data.path();
};

TEST_F(ColliderScene, SceneDataSetsEveryPhysicsField) {
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the scene is loaded.
  std::ofstream(dir / "scenes/Level.json") << R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "size": [20, 1, 20], "center": [0, 0, 0], "walkable": true}]},
    {"name": "Zone", "position": [0, 1, 4], "components": [
      {"type": "SphereCollider", "radius": 1.5, "isTrigger": true}]},
    {"name": "Crate", "position": [0, 3, 0], "components": [
      {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "direction": 2},
      {"type": "Rigidbody", "mass": 4, "drag": 0.5, "angularDrag": 0.1, "useGravity": false,
       "isKinematic": true, "detectCollisions": true, "constraints": "FreezeRotation"}]},
    {"name": "Eye", "components": [
      {"type": "PhysicsTestQuerySettings", "mask": {"value": 257}, "triggers": "Ignore"}]},
    {"name": "Player", "layer": 8, "components": [
      {"type": "CharacterController", "height": 1.8, "radius": 0.48, "center": [0, 0.9, 0],
       "skinWidth": 0.05, "stepOffset": 0.35, "slopeLimit": 50, "minMoveDistance": 0,
       "detectCollisions": true}]}
  ]})";
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Level")));
  auto* zone = GameObject::Find("Zone")->GetComponent<SphereCollider>();
  EXPECT_TRUE(zone->isTrigger);
  EXPECT_EQ(zone->radius, 1.5f);
  auto* crate = GameObject::Find("Crate");
  EXPECT_EQ(crate->GetComponent<CapsuleCollider>()->direction, CapsuleAxis::Z);
  auto* rb = crate->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass, 4);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
  auto* eye = GameObject::Find("Eye")->GetComponent<QuerySettings>();
  // 257 is 256 + 1, bits 8 and 0, which are the Player and Default layers.
  EXPECT_EQ(eye->mask, LayerMask::GetMask({"Default", "Player"}));
  EXPECT_EQ(eye->triggers, QueryTriggerInteraction::Ignore);
  auto* cc = GameObject::Find("Player")->GetComponent<CharacterController>();
  EXPECT_EQ(cc->stepOffset, 0.35f);
  EXPECT_EQ(cc->slopeLimit, 50);
  EXPECT_EQ(cc->center, Vector3(0, 0.9f, 0));
  Run(0.5);
  EXPECT_EQ(crate->transform().position(), Vector3(0, 3, 0)) << "kinematic: stays";
  std::optional<RaycastHit> hit;
  // Straight down over the origin the crate at y = 3 is met first, above the player and the floor.
  ASSERT_TRUE((hit = Physics::Raycast({0, 10, 0}, {0, -1, 0})));
  EXPECT_EQ(hit->collider.get(), crate->GetComponent<CapsuleCollider>());
  EXPECT_NE(Registry::Get().Find("Collider"), nullptr);
  EXPECT_EQ(Registry::Get().Find("Collider")->create, nullptr) << "the base is not made alone";
}

TEST_F(ColliderScene, ABadValueInDataStopsTheLoad) {
  std::ofstream(dir / "scenes/Level.json") << R"({"objects": [
    {"name": "Crate", "components": [{"type": "Rigidbody", "constraints": "FreezeEverything"}]}
  ]})";
  const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Level"));
  EXPECT_FALSE(error.empty());
  // The message must name the offending field, so that whoever wrote the data can find it.
  EXPECT_NE(error.find("constraints"), std::string::npos) << error;
}

TEST_F(Colliders, InstantiatedCollidersJoinAsNewOnes) {
  Floor();
  SphereCollider* ball = Ball("Ball", {0, 2, 0}, 0.25f);
  ball->gameObject().AddComponent<ContactRecorder>();
  // The copy is placed 3 m to the side; its x staying at 3 while it falls shows that its body
  // started from the new position and not from the original's.
  GameObject* copy = Instantiate(ball->gameObject(), Vector3{3, 2, 0}, Quaternion::identity());
  Run(1.5);
  EXPECT_NEAR(copy->transform().position().y, 0.25f, 0.02f);
  EXPECT_NEAR(copy->transform().position().x, 3, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
}

}  // namespace
}  // namespace engine
