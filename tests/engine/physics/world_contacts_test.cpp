/*
 * Steps a bare PhysicsWorld by hand and checks the contact events and body motion it reports,
 * without components or Transforms. Trigger tests share a fixture with a static volume and a
 * kinematic ball, while the collision and body tests build a world of their own. Events come back
 * through the StepEvents passed to Step, or through a separate list when disabling or destroying
 * an actor ends its contacts. Expected values follow from the fixed step, so changing its length
 * shifts several bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "world_builders.h"

namespace engine {
namespace {

using namespace physics_test;

constexpr float kDt = 0.02f;

int Count(const StepEvents& e, ContactEventType type) {
  int n = 0;
  for (const ContactEvent& c : e.events) n += c.type == type;
  return n;
}

// A static trigger box (tag 1) at the origin and a kinematic sphere (tag 2)
// that the test moves through it.
class TriggerWorld : public ::testing::Test {
 protected:
  // The volume reaches from -1 to 1 and the ball, of radius 0.5, starts at x = -3, clear of it.
  TriggerWorld() : world(layers) {
    trigger = AddActor(world, {0, 0, 0}, BoxShape({2, 2, 2}, Tag(1)), ActorOptions::Trigger());
    ball = AddActor(world, {-3, 0, 0}, SphereShape(0.5f, Tag(2)),
                    ActorOptions::Of(ActorKind::Kinematic));
  }
  // Starts with an empty record each time, so the counts belong to this one step.
  StepEvents StepOnce() {
    StepEvents e;
    world.Step(kDt, e);
    return e;
  }
  // Declared before the world, which is built on it and still follows its changes later; members
  // are destroyed in reverse order, so the matrix outlives the world.
  CollisionMatrix layers;
  PhysicsWorld world;
  ActorHandle trigger, ball;
};

TEST_F(TriggerWorld, EnterOnceStayEveryStepExitOnce) {
  EXPECT_TRUE(StepOnce().events.empty());
  world.MoveKinematic(ball, {0, 0, 0}, Quaternion::identity());
  StepEvents e = StepOnce();
  ASSERT_EQ(e.events.size(), 1u);
  EXPECT_EQ(e.events[0].type, ContactEventType::TriggerEnter);
  // Which of the two shapes comes first in the event is left open, so both orders are accepted.
  const int a = TagOf(e.events[0].userA), b = TagOf(e.events[0].userB);
  EXPECT_TRUE((a == 1 && b == 2) || (a == 2 && b == 1));
  for (int i = 0; i < 5; ++i) {
    StepEvents stay = StepOnce();
    EXPECT_EQ(stay.events.size(), 1u);
    EXPECT_EQ(Count(stay, ContactEventType::TriggerStay), 1);
  }
  world.MoveKinematic(ball, {3, 0, 0}, Quaternion::identity());
  e = StepOnce();
  ASSERT_EQ(e.events.size(), 1u);
  EXPECT_EQ(e.events[0].type, ContactEventType::TriggerExit);
  EXPECT_TRUE(StepOnce().events.empty());
}

TEST_F(TriggerWorld, DisablingEndsThePairAndReenablingEntersAtTheNextStep) {
  world.MoveKinematic(ball, {0, 0, 0}, Quaternion::identity());
  StepOnce();
  std::vector<ContactEvent> ended;
  // The exit is handed over here, outside a step. The next step must therefore not report it
  // again.
  world.SetCollisionEnabled(trigger, false, &ended);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].type, ContactEventType::TriggerExit);
  EXPECT_TRUE(StepOnce().events.empty()) << "no exit twice, no stay while disabled";
  world.SetCollisionEnabled(trigger, true);
  StepEvents e = StepOnce();
  ASSERT_EQ(e.events.size(), 1u);
  EXPECT_EQ(e.events[0].type, ContactEventType::TriggerEnter);
}

TEST_F(TriggerWorld, AVolumeCreatedOverABodyEntersAtItsFirstStep) {
  world.MoveKinematic(ball, {5, 0, 0}, Quaternion::identity());
  StepOnce();
  // The ball already rests at x = 5, clear of the fixture's volume, so the enter has to come from
  // the new volume appearing around it.
  AddActor(world, {5, 0, 0}, BoxShape({1, 1, 1}, Tag(3)), ActorOptions::Trigger());
  StepEvents e = StepOnce();
  ASSERT_EQ(Count(e, ContactEventType::TriggerEnter), 1);
}

TEST_F(TriggerWorld, DestroyingReportsTheOverlapsItEnded) {
  world.MoveKinematic(ball, {0, 0, 0}, Quaternion::identity());
  StepOnce();
  std::vector<ContactEvent> ended;
  world.DestroyActor(ball, &ended);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].type, ContactEventType::TriggerExit);
  EXPECT_TRUE(StepOnce().events.empty());
}

TEST_F(TriggerWorld, StaticShapesDoNotTriggerEachOther) {
  AddActor(world, {0.5f, 0, 0}, BoxShape({1, 1, 1}, Tag(3)));
  EXPECT_TRUE(StepOnce().events.empty());
}

TEST_F(TriggerWorld, LayerMatrixSilencesPairs) {
  layers.SetCollides(0, 9, false);
  world.SetLayer(ball, 9);
  world.MoveKinematic(ball, {0, 0, 0}, Quaternion::identity());
  EXPECT_TRUE(StepOnce().events.empty());
  layers.SetCollides(0, 9, true);
  // The ball is already inside the volume and does not move; the matrix change alone brings the
  // enter.
  EXPECT_EQ(Count(StepOnce(), ContactEventType::TriggerEnter), 1)
      << "a matrix change applies at the next step";
}

// Drops a ball from `height` (its lowest point above the floor) and returns
// the collision event it makes on landing.
ContactEvent DropBall(float height, StepEvents* points = nullptr) {
  // The floor is 1 m thick and centred at -0.5, so its top lies at y = 0. The ball's centre starts
  // one radius above the given height, which makes that height the true length of the fall.
  CollisionMatrix layers;
  PhysicsWorld world(layers);
  AddActor(world, {0, -0.5f, 0}, BoxShape({10, 1, 10}, Tag(1)));
  AddActor(world, {0, height + 0.25f, 0}, SphereShape(0.25f, Tag(2)),
           ActorOptions::Of(ActorKind::Dynamic));
  // 200 steps are 4 s, ample for the longest drop used here: 5 m takes about 1 s, or 50 steps.
  for (int i = 0; i < 200; ++i) {
    StepEvents e;
    world.Step(kDt, e);
    for (const ContactEvent& c : e.events)
      if (c.type == ContactEventType::CollisionEnter) {
        // The event holds only an index and a count into its own step's points, so the whole step
        // is copied along with it.
        if (points) *points = e;
        return c;
      }
  }
  // Reached only when no landing was seen; the caller checks the event's type before using the
  // rest.
  return {};
}

TEST(PhysicsContacts, CollisionEnterCarriesTheImpactSpeedAndPoints) {
  for (float height : {0.5f, 2.0f, 5.0f}) {
    SCOPED_TRACE(height);
    StepEvents e;
    ContactEvent c = DropBall(height, &e);
    ASSERT_EQ(c.type, ContactEventType::CollisionEnter);
    // Gives about 3.1, 6.3 and 9.9 m/s for the three heights.
    const float expected = std::sqrt(2 * 9.81f * height);
    // One step of gravity is the resolution of a discrete step.
    EXPECT_NEAR(c.relativeVelocity.magnitude(), expected, 9.81f * kDt + 0.05f);
    ASSERT_GT(c.pointCount, 0);
    const ContactPointData& p = e.points[c.firstPoint];
    EXPECT_NEAR(p.point.y, 0, 0.05f);
    EXPECT_NEAR(std::fabs(p.normal.y), 1, 1e-3f);
    // The normal points from b towards a.
    const bool ballIsA = TagOf(c.userA) == 2;
    EXPECT_GT(ballIsA ? p.normal.y : -p.normal.y, 0);
    // The relative velocity is a's minus b's: negative in y when the falling ball is a, positive
    // when the floor is.
    EXPECT_LT(ballIsA ? c.relativeVelocity.y : -c.relativeVelocity.y, 0);
  }
}

TEST(PhysicsContacts, RestingBodiesEnterOnceAndSleep) {
  CollisionMatrix layers;
  PhysicsWorld world(layers);
  AddActor(world, {0, -0.5f, 0}, BoxShape({10, 1, 10}, Tag(1)));
  const ActorHandle box = AddActor(world, {0, 1, 0}, BoxShape({0.5f, 0.5f, 0.5f}, Tag(2)),
                                   ActorOptions::Of(ActorKind::Dynamic));
  int enters = 0;
  for (int i = 0; i < 300; ++i) {
    StepEvents e;
    world.Step(kDt, e);
    enters += Count(e, ContactEventType::CollisionEnter);
  }
  // The box rests on the floor for most of the 6 s, yet lasting contact, and falling asleep in it,
  // must not count as a new enter.
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(world.IsSleeping(box));
  EXPECT_NEAR(world.position(box).y, 0.25f, 0.02f);
  world.AddForce(box, {0, 5, 0}, ForceMode::Impulse);
  EXPECT_FALSE(world.IsSleeping(box));
  // With the default mass of 1 an impulse of 5 is a speed of 5 m/s, visible before any step runs.
  EXPECT_NEAR(world.linearVelocity(box).y, 5, 1e-4f);
}

TEST(PhysicsBodies, KinematicSwitchStopsAndReleasesABody) {
  CollisionMatrix layers;
  PhysicsWorld world(layers);
  const ActorHandle box = AddActor(world, {0, 10, 0}, BoxShape({1, 1, 1}, Tag(1)),
                                   ActorOptions::Of(ActorKind::Dynamic));
  StepEvents e;
  for (int i = 0; i < 10; ++i) world.Step(kDt, e);
  // Ten steps of gravity give about -1.96 m/s, so there is real motion for the switch to stop.
  EXPECT_LT(world.linearVelocity(box).y, -1.5f);
  ASSERT_TRUE(world.SetKind(box, ActorKind::Kinematic));
  const float held = world.position(box).y;
  for (int i = 0; i < 10; ++i) world.Step(kDt, e);
  EXPECT_FLOAT_EQ(world.position(box).y, held);
  // A force that is not finite is refused even though a kinematic body would ignore a good one.
  EXPECT_FALSE(world.AddForce(box, {0, std::nanf(""), 0}, ForceMode::Force));
  EXPECT_TRUE(world.AddForce(box, {0, 100, 0}, ForceMode::Impulse)) << "ignored, not refused";
  world.Step(kDt, e);
  EXPECT_FLOAT_EQ(world.position(box).y, held);
  ASSERT_TRUE(world.SetKind(box, ActorKind::Dynamic));
  EXPECT_EQ(world.linearVelocity(box).y, 0) << "a released body starts at rest";
  for (int i = 0; i < 10; ++i) world.Step(kDt, e);
  // Ten steps from rest fall about 0.2 m; the bound leaves a quarter of that as slack.
  EXPECT_LT(world.position(box).y, held - 0.15f);
}

TEST(PhysicsBodies, MovingKinematicBodyPushesAndStaticOnesDoNot) {
  CollisionMatrix layers;
  PhysicsWorld world(layers);
  world.gravity({0, 0, 0});
  const ActorHandle pusher = AddActor(world, {-2, 0, 0}, BoxShape({1, 1, 1}, Tag(1)),
                                      ActorOptions::Of(ActorKind::Kinematic));
  const ActorHandle box =
      AddActor(world, {0, 0, 0}, BoxShape({1, 1, 1}, Tag(2)), ActorOptions::Of(ActorKind::Dynamic));
  StepEvents e;
  for (int i = 1; i <= 50; ++i) {
    // The pusher moves 5 cm a step, or 2.5 m/s. Its front face starts 1 m short of the box,
    // reaches it after 20 steps and ends at x = 1, which puts the box's centre at 1.5 or beyond.
    world.MoveKinematic(pusher, {-2 + 0.05f * i, 0, 0}, Quaternion::identity());
    world.Step(kDt, e);
  }
  EXPECT_GT(world.position(box).x, 1.0f);
}

TEST(PhysicsBodies, ConstraintsAndGravitySwitch) {
  CollisionMatrix layers;
  PhysicsWorld world(layers);
  const ActorHandle box = AddActor(world, {0, 10, 0}, BoxShape({1, 1, 1}, Tag(1)),
                                   ActorOptions::Of(ActorKind::Dynamic));
  world.SetConstraints(
      box, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  world.SetLinearVelocity(box, {1, 5, 0});
  world.SetAngularVelocity(box, {0, 3, 0});
  StepEvents e;
  // 25 steps are half a second, so x moves 0.5 m at 1 m/s, while the upward speed and the spin
  // must have no effect at all.
  for (int i = 0; i < 25; ++i) world.Step(kDt, e);
  EXPECT_FLOAT_EQ(world.position(box).y, 10);
  EXPECT_NEAR(world.position(box).x, 0.5f, 0.02f);
  EXPECT_TRUE(world.rotation(box) == Quaternion::identity());
  world.SetConstraints(box, RigidbodyConstraints::None);
  world.SetGravityEnabled(box, false);
  // Clears the sideways drift left from the first part, so that with gravity off the box has no
  // reason to move.
  world.SetLinearVelocity(box, {0, 0, 0});
  for (int i = 0; i < 25; ++i) world.Step(kDt, e);
  EXPECT_NEAR(world.position(box).y, 10, 1e-4f);
  world.SetGravityEnabled(box, true);
  for (int i = 0; i < 25; ++i) world.Step(kDt, e);
  // Half a second of fall is about 1.2 m, which takes the box to roughly 8.8.
  EXPECT_LT(world.position(box).y, 9);
}

TEST(PhysicsBodies, DragSlowsByTheGivenRate) {
  CollisionMatrix layers;
  PhysicsWorld world(layers);
  world.gravity({0, 0, 0});
  const ActorHandle box =
      AddActor(world, {0, 0, 0}, SphereShape(0.5f, Tag(1)), ActorOptions::Of(ActorKind::Dynamic));
  world.SetDrag(box, 1, 0);
  world.SetLinearVelocity(box, {10, 0, 0});
  StepEvents e;
  for (int i = 0; i < 50; ++i) world.Step(kDt, e);
  // Each step divides the speed by 1 + drag * dt, here 1.02, so 50 steps leave about 3.715 m/s.
  // The tolerance is tight enough to tell this from a smooth exponential decay, which would leave
  // 3.679.
  EXPECT_NEAR(world.linearVelocity(box).x, 10 * std::pow(1 / (1 + kDt), 50), 1e-3f);
}

}  // namespace
}  // namespace engine
