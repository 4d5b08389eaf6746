/*
 * Drives Rigidbody components through the physics fixture and checks what comes back in
 * Transforms, velocities, contact recorders, raycasts and the log. A test builds its objects, lets
 * time pass with Run, then compares the outcome with free-fall figures or exact positions. Forces
 * and velocities given through methods are read back at once, while a bad mass or radius put in a
 * field is looked for in the log after further steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace engine {
namespace {

using namespace physics_test;

using Bodies = PhysicsTest;

TEST_F(Bodies, AFallingBodyWritesItsPoseBackAndLandsOnTheFloor) {
  Floor();
  SphereCollider* ball = Ball("Ball", {0, 3, 0}, 0.5f);
  Run(0.5);
  const float y = ball->transform().position().y;
  // Half a second of free fall drops the ball about 1.23 m, to y = 1.77; the bound of 2.02 leaves
  // room for the step size.
  EXPECT_LT(y, 3 - 0.5f * 9.81f * 0.2f) << "falling under gravity";
  Run(3);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
  EXPECT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(Bodies, CollisionEnterReportsTheImpactSpeedToBothObjects) {
  BoxCollider* floor = Floor();
  auto* floorLog = floor->gameObject().AddComponent<ContactRecorder>();
  SphereCollider* ball = Ball("Ball", {0, 5.25f, 0}, 0.25f);
  auto* ballLog = ball->gameObject().AddComponent<ContactRecorder>();
  Run(2);
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  ASSERT_EQ(floorLog->collisions.size(), 1u);
  const Collision& onBall = ballLog->collisions[0];
  const Collision& onFloor = floorLog->collisions[0];
  // The ball's lowest point starts at 5.25 - 0.25 = 5 m, so it lands at sqrt(98.1), about 9.9 m/s.
  // Each receiver sees the other object's velocity relative to its own, hence the opposite signs
  // below.
  const float expected = std::sqrt(2 * 9.81f * 5.0f);
  EXPECT_NEAR(onBall.relativeVelocity.magnitude(), expected, 0.25f);
  EXPECT_GT(onBall.relativeVelocity.y, 0) << "the floor comes up at the ball";
  EXPECT_LT(onFloor.relativeVelocity.y, 0);
  EXPECT_EQ(onBall.gameObject(), &floor->gameObject());
  EXPECT_EQ(onFloor.rigidbody(), ball->GetComponent<Rigidbody>());
  ASSERT_GT(onBall.contactCount(), 0);
  EXPECT_NEAR(onBall.GetContact(0).point.y, 0, 0.05f);
  EXPECT_GT(onBall.GetContact(0).normal.y, 0.99f) << "towards the receiver";
  EXPECT_LT(onFloor.GetContact(0).normal.y, -0.99f);
  EXPECT_EQ(onBall.GetContact(0).thisCollider.get(), ball);
}

TEST_F(Bodies, KinematicSwitchHoldsTheBodyAndReleasesIt) {
  SphereCollider* ball = Ball("Ball", {0, 10, 0}, 0.5f);
  auto* rb = ball->GetComponent<Rigidbody>();
  Run(0.2);
  rb->isKinematic = true;
  Run(0.02);
  // Read only after a step with the switch set, so that falling done before it took hold does not
  // count as drift.
  const float held = ball->transform().position().y;
  Run(0.5);
  EXPECT_FLOAT_EQ(ball->transform().position().y, held);
  // Held bodies follow their Transform.
  ball->transform().position({2, 8, 0});
  Run(0.1);
  // Compared exactly: a held body must not write a rounded pose back over the value set here. The
  // body's own position need only be close.
  EXPECT_EQ(ball->transform().position(), Vector3(2, 8, 0));
  EXPECT_NEAR(rb->position().x, 2, 1e-5f);
  // Released and thrown in the same frame: the impulse applies to the free body.
  rb->isKinematic = false;
  rb->AddForce({3, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, 3, 1e-4f);
  Run(0.5);
  // Half a second at 3 m/s from x = 2 reaches about 3.5, and the fall from y = 8 ends near 6.8.
  EXPECT_GT(ball->transform().position().x, 3);
  EXPECT_LT(ball->transform().position().y, 7);
}

TEST_F(Bodies, MovingTheTransformOfADynamicBodyTeleportsIt) {
  Floor();
  SphereCollider* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
  Run(0.5);
  ball->transform().position({4, 2, 0});
  Run(0.02);
  EXPECT_NEAR(ball->transform().position().x, 4, 1e-4f);
  // One step of gravity lowers the ball by about 4 mm, so it must still be near the height it was
  // moved to.
  EXPECT_GT(ball->transform().position().y, 1.9f);
}

TEST_F(Bodies, DetectCollisionsOffRemovesTheBodyFromQueriesAndContacts) {
  Floor();
  SphereCollider* ball = Ball("Ball", {0, 3, 0}, 0.5f);
  auto* rb = ball->GetComponent<Rigidbody>();
  // Kinematic keeps the ball at y = 3, in the path of the ray, so that a miss is not due to the
  // ball having fallen.
  rb->isKinematic = true;
  rb->detectCollisions = false;
  Run(0.05);
  EXPECT_FALSE(Physics::Raycast({-5, 3, 0}, {1, 0, 0}, 10));
  rb->detectCollisions = true;
  // No step runs between the switch and the ray; the sync alone has to bring the collider back.
  Physics::SyncTransforms();
  std::optional<RaycastHit> hit;
  ASSERT_TRUE((hit = Physics::Raycast({-5, 3, 0}, {1, 0, 0}, 10)));
  EXPECT_EQ(hit->collider.get(), ball);
  EXPECT_EQ(hit->rigidbody(), rb);
}

TEST_F(Bodies, ChildCollidersMoveWithTheirBody) {
  Floor();
  GameObject* crate = Make("Crate");
  crate->transform().position({0, 2, 0});
  auto* rb = crate->AddComponent<Rigidbody>();
  BoxCollider* lid = Box("Lid", {0, 0, 0}, {1, 0.2f, 1}, crate);
  lid->transform().localPosition({0, 0.5f, 0});
  BoxCollider* base = Box("Base", {0, 0, 0}, {1, 0.8f, 1}, crate);
  base->transform().localPosition({0, 0, 0});
  EXPECT_EQ(lid->attachedRigidbody(), rb);
  EXPECT_EQ(base->attachedRigidbody(), rb);
  Run(3);
  // The base reaches 0.4 m below the crate's origin, so the crate rests at y = 0.4 and the lid,
  // 0.5 higher, at 0.9.
  EXPECT_NEAR(crate->transform().position().y, 0.4f, 0.03f);
  EXPECT_NEAR(lid->transform().position().y, 0.9f, 0.03f);
  std::optional<RaycastHit> hit;
  ASSERT_TRUE((hit = Physics::Raycast({0, 5, 0}, {0, -1, 0})));
  EXPECT_EQ(hit->collider.get(), lid);
  EXPECT_EQ(hit->rigidbody(), rb);
  // Without its body the colliders stay where they are, static.
  DestroyImmediate(rb);
  EXPECT_EQ(lid->attachedRigidbody(), nullptr);
  Run(0.2);
  ASSERT_TRUE((hit = Physics::Raycast({0, 5, 0}, {0, -1, 0})));
  EXPECT_EQ(hit->collider.get(), lid);
}

TEST_F(Bodies, ConstraintsFreezeAxes) {
  SphereCollider* ball = Ball("Ball", {0, 10, 0}, 0.5f);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->constraints = RigidbodyConstraints::FreezeAll;
  rb->velocity({1, 1, 1});
  Run(0.5);
  EXPECT_EQ(ball->transform().position(), Vector3(0, 10, 0));
  rb->constraints = RigidbodyConstraints::FreezePositionY;
  rb->velocity({1, 0, 0});
  Run(0.5);
  EXPECT_FLOAT_EQ(ball->transform().position().y, 10);
  // At 1 m/s for half a second the free axis covers about 0.5 m, while y stays frozen against
  // gravity.
  EXPECT_GT(ball->transform().position().x, 0.4f);
}

TEST_F(Bodies, BadValuesAreRefusedWithOneLineEach) {
  SphereCollider* ball = Ball("Ball", {0, 10, 0}, 0.5f);
  auto* rb = ball->GetComponent<Rigidbody>();
  const float nan = std::nanf("");
  log.Clear();
  rb->AddForce({nan, 0, 0});
  rb->velocity({0, std::numeric_limits<float>::infinity(), 0});
  EXPECT_EQ(log.Count("Rigidbody.AddForce on Ball"), 1);
  EXPECT_EQ(log.Count("Rigidbody.velocity on Ball"), 1);
  rb->mass = -1;
  // The field takes the bad value silently; the complaint comes from the steps, and these ten may
  // log it only once.
  Run(0.2);
  EXPECT_EQ(log.Count("Rigidbody on Ball: mass -1 must be positive"), 1) << "once, not every step";
  EXPECT_TRUE(ball->transform().position().IsFinite());
  EXPECT_LT(ball->transform().position().y, 10) << "the body goes on with its last good mass";
  ball->radius = 0;
  Run(0.2);
  EXPECT_EQ(log.Count("SphereCollider on Ball: radius 0 must be positive"), 1);
  std::optional<RaycastHit> hit;
  // The ray is aimed at the ball's current height because the ball is still falling.
  EXPECT_TRUE((hit = Physics::Raycast({-5, ball->transform().position().y, 0}, {1, 0, 0})))
      << "the last good shape stays";
}

TEST_F(Bodies, ForcesAtAPointTurnTheBody) {
  Physics::gravity({0, 0, 0});
  GameObject* go = Make("Plank");
  go->AddComponent<BoxCollider>()->size = {2, 0.2f, 0.5f};
  auto* rb = go->AddComponent<Rigidbody>();
  rb->angularDrag = 0;
  rb->AddForceAtPosition({0, 1, 0}, {1, 0, 0}, ForceMode::Impulse);
  // A unit impulse 1 m from the centre of a uniform 1 kg plank gives about 1 / 0.337 = 3 rad/s
  // about z, so the tip rises at roughly 1 + 3 = 4 m/s. Both bounds are far looser than that.
  EXPECT_GT(std::fabs(rb->angularVelocity().z), 0.5f);
  EXPECT_NEAR(rb->velocity().y, 1, 1e-4f);
  const Vector3 tip = rb->GetPointVelocity({1, 0, 0});
  EXPECT_GT(tip.y, 1.5f);
  EXPECT_EQ(Physics::gravity(), Vector3(0, 0, 0));
}

}  // namespace
}  // namespace engine
