/*
 * Drives MoveCharacter against small box worlds and checks where the capsule ends up and which
 * collision flags it reports. MotorScene holds the world, the shape and the running CharacterMove;
 * Walk repeats one displacement and feeds the grounded state of each step into the next. Expected
 * positions follow from box faces, the capsule's radius or half height, and skinWidth, the gap
 * kept to surfaces. Tests that loop over cases build a fresh MotorScene for each, so obstacles do
 * not pile up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/capsule_sweep.h"
#include "world_builders.h"

namespace engine {
namespace {

using namespace physics_test;

// A floor whose top is y = 0 (or a shorter one ending at x = 0), and a
// capsule of the default size standing on it.
struct MotorScene {
  explicit MotorScene(bool endsAtZero = false) : world(layers) {
    if (endsAtZero)
      AddActor(world, {-10, -0.5f, 0}, BoxShape({20, 1, 20}, Tag(1)));
    else
      AddActor(world, {0, -0.5f, 0}, BoxShape({40, 1, 40}, Tag(1)));
    // Starts 0.01 above the resting height, so the first downward step has a gap to close.
    move.center = {0, shape.height * 0.5f + shape.skinWidth + 0.01f, 0};
  }

  // Moves by `perStep` `steps` times, carrying the grounded flag over.
  void Walk(Vector3 perStep, int steps) {
    for (int i = 0; i < steps; ++i) {
      // grounded() is read from the flags of the previous step before MoveCharacter updates move.
      // A failed assertion returns from Walk only, not from the calling test.
      ASSERT_TRUE(MoveCharacter(world, QueryFilter{LayerMask::kAllLayers, false, {}}, shape,
                                perStep, grounded(), move));
    }
  }
  bool grounded() const { return HasAny(move.flags, CollisionFlags::Below); }
  float feet() const { return move.center.y - shape.height * 0.5f; }

  // Declared before world, because members are initialized in declaration order and world is
  // constructed from layers.
  CollisionMatrix layers;
  PhysicsWorld world;
  CharacterShape shape;
  CharacterMove move;
};

class MotorWorld : public ::testing::Test, public MotorScene {};

// Walking speed at 50 steps a second: 2.5 m/s forward, pressed down as the
// player's controller does.
constexpr Vector3 kForward{0.05f, -0.2f, 0};

TEST_F(MotorWorld, StandsOnTheFloorAtSkinWidth) {
  Walk({0, -0.2f, 0}, 3);
  EXPECT_TRUE(grounded());
  EXPECT_NEAR(feet(), shape.skinWidth, 0.005f);
}

TEST_F(MotorWorld, SlidesAlongAWallItRunsInto) {
  AddActor(world, {2.5f, 1, 0}, BoxShape({1, 2, 20}, Tag(2)));  // face at x = 2
  Walk({0.05f, -0.2f, 0.05f}, 60);                              // 45° into the wall
  EXPECT_NEAR(move.center.x, 2 - shape.radius - shape.skinWidth, 0.01f);
  // 60 steps of 0.05 ask for 3 in z, so more than 2.5 means the wall cost little of the sideways
  // motion.
  EXPECT_GT(move.center.z, 2.5f) << "the move along the wall goes on";
  EXPECT_TRUE(HasAny(move.flags, CollisionFlags::Sides));
  EXPECT_TRUE(grounded());
  ASSERT_FALSE(move.hits.empty());
}

TEST_F(MotorWorld, StepsOntoLowObstaclesButNotHighOnes) {
  struct Case {
    float stepHeight;
    bool climbs;
  };
  // The pair 0.3 and 0.35 brackets the default step limit. Each box spans x = 2 to 4; 60 steps ask
  // for 3 forward, so a climber ends on top and a blocked capsule stays short of x = 2.
  for (Case c : {Case{0.1f, true}, Case{0.3f, true}, Case{0.35f, false}, Case{0.45f, false}}) {
    SCOPED_TRACE(c.stepHeight);
    MotorScene fresh;
    AddActor(fresh.world, {3, c.stepHeight * 0.5f, 0}, BoxShape({2, c.stepHeight, 4}, Tag(2)));
    fresh.Walk(kForward, 60);
    if (c.climbs) {
      EXPECT_GT(fresh.move.center.x, 2.6f);
      EXPECT_NEAR(fresh.feet(), c.stepHeight + fresh.shape.skinWidth, 0.01f);
      EXPECT_TRUE(fresh.grounded());
    } else {
      EXPECT_LT(fresh.move.center.x, 2 - fresh.shape.radius);
      EXPECT_NEAR(fresh.feet(), fresh.shape.skinWidth, 0.01f);
    }
  }
}

TEST_F(MotorWorld, ClimbsWalkableSlopesButNotSteepOnes) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (Case c : {Case{30, true}, Case{60, false}}) {
    SCOPED_TRACE(c.degrees);
    MotorScene fresh;
    // A long slab tilted about z, its lower end buried in the floor at x ≈ 2.
    const float rad = c.degrees * 0.017453292f;
    const float length = 8;
    // The middle of the slab's lower end lands at (2, -0.25). At 30 degrees the centre is about
    // (5.46, 1.75), and going back 4 along the slope takes off 3.46 and 2.
    Vector3 center{2 + std::cos(rad) * length * 0.5f, std::sin(rad) * length * 0.5f - 0.25f, 0};
    AddActor(fresh.world, center, BoxShape({length, 0.5f, 6}, Tag(2)),
             ActorOptions::Layer(0).Rotated(Quaternion::Euler(0, 0, c.degrees)));
    const float startFeet = fresh.feet();
    fresh.Walk(kForward, 100);
    if (c.climbs) {
      EXPECT_GT(fresh.feet(), startFeet + 0.5f);
      EXPECT_TRUE(fresh.grounded());
    } else {
      EXPECT_NEAR(fresh.feet(), startFeet, 0.05f) << "x = " << fresh.move.center.x;
      EXPECT_LT(fresh.move.center.x, 2.5f);
    }
  }
}

TEST(CharacterMotor, GroundedOnTheFloorAndNotPastALedge) {
  MotorScene ledge(true);
  // The short floor spans x = -20 to 0, so the capsule starts 3 from the edge; 10, 30 and 36 steps
  // of 0.05 bring it to -2.5, -1 and 0.8.
  ledge.move.center.x = -3;
  ledge.Walk(kForward, 10);
  EXPECT_TRUE(ledge.grounded());
  ledge.Walk(kForward, 30);  // to x ≈ -1
  EXPECT_TRUE(ledge.grounded());
  ledge.Walk(kForward, 36);  // to x ≈ 0.8, past the edge by more than a radius
  EXPECT_FALSE(ledge.grounded());
  EXPECT_LT(ledge.feet(), -0.5f) << "it falls by the requested displacement";
}

TEST_F(MotorWorld, CeilingStopsARiseAndSetsAbove) {
  AddActor(world, {0, 3.5f, 0}, BoxShape({4, 1, 4}, Tag(2)));  // underside at y = 3
  Walk({0, 0.5f, 0}, 4);
  EXPECT_TRUE(HasAny(move.flags, CollisionFlags::Above));
  EXPECT_NEAR(move.center.y + shape.height * 0.5f, 3 - shape.skinWidth, 0.01f);
}

TEST_F(MotorWorld, IsPushedOutOfShapesThatMovedIntoIt) {
  Walk({0, -0.2f, 0}, 2);
  const ActorHandle box =
      AddActor(world, {0.6f, 1, 0}, BoxShape({1, 1, 1}, Tag(2)));  // overlaps 0.5 m
  ASSERT_TRUE(box);
  Walk({0, -0.2f, 0}, 1);
  // The step asks for no sideways motion, so the change in x comes from the push alone. The box's
  // near face is at 0.6 - 0.5 = 0.1.
  EXPECT_LE(move.center.x, 0.1f - shape.radius - shape.skinWidth + 0.01f);
  EXPECT_TRUE(grounded());
}

TEST_F(MotorWorld, IgnoresTriggersItselfAndMaskedLayers) {
  AddActor(world, {2.5f, 1, 0}, BoxShape({1, 2, 4}, Tag(2)), ActorOptions::Trigger());
  AddActor(world, {4.5f, 1, 0}, BoxShape({1, 2, 4}, Tag(3)), ActorOptions::Layer(9));
  Walk(kForward, 100);
  EXPECT_LT(move.center.x, 4 - shape.radius) << "the layer-9 wall blocks";
  MotorScene masked;
  AddActor(masked.world, {4.5f, 1, 0}, BoxShape({1, 2, 4}, Tag(3)), ActorOptions::Layer(9));
  // Walk uses all layers, so the loop calls MoveCharacter itself with bit 9 cleared. 120 steps ask
  // for 6, past the box's far face at x = 5.
  for (int i = 0; i < 120; ++i)
    ASSERT_TRUE(MoveCharacter(masked.world, QueryFilter{~(1 << 9), false, {}}, masked.shape,
                              kForward, masked.grounded(), masked.move));
  EXPECT_GT(masked.move.center.x, 5.5f) << "a layer outside the mask does not block";
}

TEST_F(MotorWorld, BadInputIsRefusedAndChangesNothing) {
  const Vector3 before = move.center;
  const float nan = std::nanf("");
  EXPECT_FALSE(MoveCharacter(world, QueryFilter{LayerMask::kAllLayers, false, {}}, shape,
                             {nan, 0, 0}, true, move));
  EXPECT_FALSE(MoveCharacter(world, QueryFilter{LayerMask::kAllLayers, false, {}}, shape,
                             {0, std::numeric_limits<float>::infinity(), 0}, true, move));
  CharacterShape bad = shape;
  bad.radius = 0;
  EXPECT_FALSE(MoveCharacter(world, QueryFilter{LayerMask::kAllLayers, false, {}}, bad, kForward,
                             true, move));
  // Restores the valid radius, so height is the only bad value.
  bad = shape;
  bad.height = 0.5f;  // shorter than its own caps
  EXPECT_FALSE(MoveCharacter(world, QueryFilter{LayerMask::kAllLayers, false, {}}, bad, kForward,
                             true, move));
  EXPECT_EQ(move.center, before);
  Walk(kForward, 1);
  EXPECT_GT(move.center.x, before.x);
}

}  // namespace
}  // namespace engine
