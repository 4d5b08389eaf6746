/*
 * Drives a CharacterController through small scenes of boxes and one ball, then checks where its
 * feet end, whether it is grounded and what it reports. The fixture builds the floor and the
 * player for each test. Walk calls Move directly and runs no frames, while Walker moves the
 * controller from the fixed step under Run. Tests that wait for trigger callbacks or for a pushed
 * body to travel therefore run frames after walking. Many begin with a few downward steps so that
 * the capsule rests before anything is measured.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "physics_fixture.h"

namespace engine {
namespace {

using namespace physics_test;

// A player-like controller: its Transform at the feet, the capsule centered
// half its height above them.
class Controller : public PhysicsTest {
 protected:
  // The player starts 0.2 m above the floor's top at y = 0, so it is not yet resting when a test
  // begins. Height 1.8 with the center at 0.9 puts the capsule's bottom exactly at the Transform.
  Controller() {
    Floor();
    player = Make("Player");
    player->layer(8);
    player->transform().position({0, 0.2f, 0});
    cc = player->AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.4f;
    cc->center = {0, 0.9f, 0};
    recorder = player->AddComponent<ContactRecorder>();
    Step(1);  // so that frame time (the controller's velocity) is set
  }
  // Moves as the player's controller does at 50 steps a second: `speed`
  // sideways, pressed down to the ground.
  void Walk(Vector3 speed, int steps) {
    // Each step presses down 5 * 0.02 = 0.1 m, so five settling steps more than cover the 0.2 m
    // starting gap. A speed of 2 asks for 0.04 m sideways a step.
    for (int i = 0; i < steps; ++i) cc->Move((speed + Vector3{0, -5, 0}) * 0.02f);
  }
  float feet() const { return player->transform().position().y; }

  GameObject* player;
  CharacterController* cc;
  ContactRecorder* recorder;
};

TEST_F(Controller, SettlesOnTheFloorGrounded) {
  Walk({0, 0, 0}, 5);
  EXPECT_TRUE(cc->isGrounded());
  // The capsule rests its skin width above a surface, so the feet are compared with that and not
  // with 0.
  EXPECT_NEAR(feet(), cc->skinWidth, 0.01f);
  EXPECT_EQ(cc->velocity().x, 0);
}

// Moves its controller in the fixed step, as the player's controller does.
class Walker : public Component {
 public:
  Vector3 speed;
  void FixedUpdate() override {
    GetComponent<CharacterController>()->Move((speed + Vector3{0, -5, 0}) * Time::deltaTime());
  }
};

TEST_F(Controller, SlidesAlongAWall) {
  Box("Wall", {0, 1, 3}, {10, 2, 1});  // face at z = 2.5
  player->AddComponent<Walker>()->speed = {2, 0, 2};
  Run(2);
  EXPECT_NEAR(player->transform().position().z, 2.5f - cc->radius - cc->skinWidth, 0.01f);
  // Two seconds at 2 m/s along x ask for 4 m, so a wall that held back the sideways part would
  // fail this.
  EXPECT_GT(player->transform().position().x, 3);
  EXPECT_TRUE(HasAny(cc->collisionFlags(), CollisionFlags::Sides));
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->velocity().x, 2, 0.05f) << "the slide keeps the speed along the wall";
}

TEST_F(Controller, ClimbsAThirtyCentimetreStep) {
  // The step spans x = 2 to 4 with its top at y = 0.3. The walk asks for 4 m, so the player ends
  // over the step and not beyond it.
  Box("Step", {3, 0.15f, 0}, {2, 0.3f, 4});
  Walk({2, 0, 0}, 100);
  EXPECT_GT(player->transform().position().x, 2.5f);
  EXPECT_NEAR(feet(), 0.3f + cc->skinWidth, 0.01f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Controller, DoesNotClimbASixtyDegreeSlope) {
  const float rad = 60 * 0.017453292f;
  GameObject* ramp = Make("Ramp");
  // Half of the 8 m box lies along (cos 60, sin 60), so the middle of its lower end sits at (2,
  // -0.25), sunk below the floor's top, and the ramp rises toward +x.
  ramp->transform().position({2 + std::cos(rad) * 4, std::sin(rad) * 4 - 0.25f, 0});
  ramp->transform().rotation(Quaternion::Euler(0, 0, 60));
  ramp->AddComponent<BoxCollider>()->size = {8, 0.5f, 6};
  Walk({0, 0, 0}, 5);
  const float start = feet();
  // These steps ask for 6 m, enough to be far up the ramp if it could be climbed.
  Walk({2, 0, 0}, 150);
  EXPECT_NEAR(feet(), start, 0.05f);
  EXPECT_LT(player->transform().position().x, 2.5f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Controller, GroundedOnTheFloorAndNotPastALedge) {
  Box("Platform", {-20, 2, 0}, {40, 1, 10});  // top at y = 2.5, edge at x = 0
  player->transform().position({-3, 2.6f, 0});
  Walk({0, 0, 0}, 5);
  ASSERT_TRUE(cc->isGrounded());
  Walk({2, 0, 0}, 40);  // to x ≈ -1.4
  EXPECT_TRUE(cc->isGrounded());
  Walk({2, 0, 0}, 50);  // center 0.6 m past the edge, more than the capsule's radius
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_LT(feet(), 2.4f);
}

TEST_F(Controller, CrouchingHalvesTheHeightAndKeepsTheFeetOnTheGround) {
  Walk({0, 0, 0}, 5);
  const float standing = feet();
  // As the player body does it: height halved, center at half the new height.
  cc->height *= 0.5f;
  // The center has to move with the height: 0.45 keeps the bottom at the Transform, while leaving
  // it at 0.9 would lift the bottom to 0.45 m.
  cc->center = {cc->center.x, cc->height / 2, cc->center.z};
  Walk({0, 0, 0}, 3);
  EXPECT_NEAR(feet(), standing, 0.005f);
  EXPECT_TRUE(cc->isGrounded());
  // A ray at standing head height now passes over the capsule.
  EXPECT_FALSE(Physics::Raycast({-3, 1.5f, 0}, {1, 0, 0}, 6, Physics::kAllLayers));
  EXPECT_TRUE(Physics::Raycast({-3, 0.5f, 0}, {1, 0, 0}, 6, Physics::kAllLayers));
  cc->height *= 2;
  cc->center = {cc->center.x, cc->height / 2, cc->center.z};
  Walk({0, 0, 0}, 3);
  EXPECT_NEAR(feet(), standing, 0.005f);
  EXPECT_TRUE(Physics::Raycast({-3, 1.5f, 0}, {1, 0, 0}, 6, Physics::kAllLayers));
}

TEST_F(Controller, RaysAndTriggersSeeTheCapsule) {
  Walk({0, 0, 0}, 5);
  std::optional<RaycastHit> hit;
  ASSERT_TRUE((hit = Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 10)));
  EXPECT_EQ(hit->collider.get(), cc);
  EXPECT_NEAR(hit->distance, 3 - cc->radius, 0.01f);
  EXPECT_FALSE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 10, ~(1 << 8)))
      << "not on the player's layer";

  BoxCollider* zone = Box("Zone", {3, 1, 0}, {2, 2, 2});
  zone->isTrigger = true;
  auto* zoneLog = zone->gameObject().AddComponent<ContactRecorder>();
  // 75 steps of 0.04 m end near x = 3, inside the zone's 2 to 4; the second walk ends near x = 6,
  // past it. The short Run after each gives the trigger callbacks frames to arrive in.
  Walk({2, 0, 0}, 75);
  Run(0.05);
  EXPECT_EQ(zoneLog->Count("enter Player"), 1);
  EXPECT_EQ(recorder->Count("enter Zone"), 1);
  Walk({2, 0, 0}, 75);
  Run(0.05);
  EXPECT_EQ(zoneLog->Count("exit Player"), 1);
}

// The player's rule for loose items: an impulse of a tenth of the
// controller's velocity at the contact, unless the move only touched below.
class Pusher : public Component {
 public:
  void OnControllerColliderHit(const ControllerColliderHit& hit) override {
    Rigidbody* body = hit.rigidbody();
    CharacterController* cc = hit.controller.get();
    // The flags are compared for equality, so a move that touched both the ground and a side still
    // pushes.
    if (!body || body->isKinematic || !cc || cc->collisionFlags() == CollisionFlags::Below) return;
    body->AddForceAtPosition(cc->velocity() * 0.1f, hit.point, ForceMode::Impulse);
    ++pushes;
  }
  int pushes = 0;
};

TEST_F(Controller, HitsAreReportedAndLooseBodiesCanBePushed) {
  Walk({0, 0, 0}, 5);
  SphereCollider* item = Ball("Item", {1.5f, 0.3f, 0}, 0.3f);
  auto* pusher = player->AddComponent<Pusher>();
  Run(0.5);
  // Drops hits recorded while settling, so the loop sees only those of the walk below.
  recorder->controllerHits.clear();
  Walk({2, 0, 0}, 25);
  bool hitItem = false;
  for (const ControllerColliderHit& h : recorder->controllerHits) {
    if (h.collider.get() != item) continue;
    hitItem = true;
    EXPECT_EQ(h.controller.get(), cc);
    EXPECT_EQ(h.rigidbody(), item->GetComponent<Rigidbody>());
    EXPECT_NEAR(h.moveDirection.x, 1, 1e-3f);
    EXPECT_LT(h.normal.x, -0.5f);
    // The ball's near side is at 1.5 - 0.3 = 1.2.
    EXPECT_NEAR(h.point.x, 1.2f, 0.05f);
  }
  EXPECT_TRUE(hitItem);
  EXPECT_GT(pusher->pushes, 0);
  Run(0.5);
  EXPECT_GT(item->transform().position().x, 1.52f) << "the item was nudged away";
}

TEST_F(Controller, DisabledItNeitherMovesNorCollides) {
  Walk({0, 0, 0}, 5);
  cc->enabled(false);
  const Vector3 before = player->transform().position();
  EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(player->transform().position(), before);
  EXPECT_FALSE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 10, Physics::kAllLayers));
  cc->enabled(true);
  EXPECT_TRUE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, 10, Physics::kAllLayers));
}

TEST_F(Controller, FollowsItsTransformWhenPlaced) {
  Walk({0, 0, 0}, 5);
  player->transform().position({10, 0.1f, 10});
  std::optional<RaycastHit> hit;
  // Placing the player is a plain Transform write with no frame after it; the sync brings the
  // capsule along before the ray is cast.
  Physics::SyncTransforms();
  ASSERT_TRUE((hit = Physics::Raycast({7, 1, 10}, {1, 0, 0}, 10, Physics::kAllLayers)));
  EXPECT_EQ(hit->collider.get(), cc);
  Walk({0, 0, 0}, 3);
  EXPECT_NEAR(player->transform().position().x, 10, 1e-4f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Controller, BadMotionAndSizesAreRefusedWithOneLine) {
  Walk({0, 0, 0}, 5);
  const Vector3 before = player->transform().position();
  log.Clear();
  cc->Move({std::nanf(""), 0, 0});
  EXPECT_EQ(log.Count("CharacterController.Move on Player"), 1);
  EXPECT_EQ(player->transform().position(), before);
  cc->radius = -1;
  // Three moves meet the bad radius, yet only one line is expected.
  Walk({0, 0, 0}, 3);
  EXPECT_EQ(log.Count("CharacterController on Player: radius -1 must be positive"), 1);
  EXPECT_TRUE(player->transform().position().IsFinite());
  cc->radius = 0.4f;
  Walk({1, 0, 0}, 3);
  EXPECT_GT(player->transform().position().x, before.x);
}

}  // namespace
}  // namespace engine
