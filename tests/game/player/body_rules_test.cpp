// The arithmetic of the player body and the footsteps, case by case: the square blend,
// the run-down after the joystick is let go, the turning value, the leading leg, the
// loudness of a step, the clamp of a noise and the reach of the ground check.
#include <gtest/gtest.h>

#include "engine/math/vector2.h"
#include "game/player/body_blend.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/noise.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Vector2;

TEST(BodyBlend, TheSquareBlendGivesTheDominantShareFullWeight) {
  struct Case {
    Vector2 direction;
    float length;
    float x, y;
  } cases[] = {
      {{0.7071f, 0.7071f}, 1, 1, 1},          // diagonal: full forward and full sideways
      {{0.25f, 0.4330f}, 0.5f, 0.25f, 0.5f},  // half-way, 30 degrees right of forward
      {{0, 1}, 1, 0, 1},
      {{0, -0.6f}, 0.6f, 0, -0.6f},
      {{-1, 0}, 1, -1, 0},
      {{-0.4330f, -0.25f}, 0.5f, -0.5f, -0.25f},
      {{0, 0}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction.x << ", " << c.direction.y);
    Vector2 axes = body_blend::SquareBlend(c.direction, c.length);
    EXPECT_NEAR(axes.x, c.x, 1e-3f);
    EXPECT_NEAR(axes.y, c.y, 1e-3f);
  }
}

// After release both parts reach zero in the same frame when their ratio is at most 5.
TEST(BodyBlend, ALetGoJoystickRunsDownWithBothPartsTogether) {
  struct Case {
    Vector2 from;
    float xPerSecond, yPerSecond;
  } cases[] = {
      {{0.8f, 0.2f}, 4, 1},   // x four times as fast as y
      {{0.9f, 0.1f}, 2, 1},   // ratio 9 exceeds 5: twice as fast
      {{0.2f, -0.6f}, 1, 3},  // y the larger
      {{0.5f, 0}, 1, 0},      // a zero part: k is 1
      {{-0.3f, -0.3f}, 1, 1},
  };
  const float dt = 0.01f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.y);
    Vector2 d = body_blend::RunDown(c.from, dt);
    EXPECT_NEAR(std::abs(c.from.x) - std::abs(d.x), c.xPerSecond * dt, 1e-5f);
    EXPECT_NEAR(std::abs(c.from.y) - std::abs(d.y), c.yPerSecond * dt, 1e-5f);
    for (int i = 0; i < 200; ++i) d = body_blend::RunDown(d, dt);
    EXPECT_EQ(d.x, 0);  // never past zero
    EXPECT_EQ(d.y, 0);
  }
}

TEST(BodyBlend, TheTurningValueAveragesRaisesGentleTurnsAndRunsDown) {
  struct Case {
    float current, turn, previous;
    float expected, expectedPrevious;
  } cases[] = {
      {0, 0.8f, 0.4f, 0.6f, 0.8f},  // mean of this value and the last
      {0, 0.2f, 0.2f, 0.5f, 0.2f},  // a gentle turn plays at half pace
      {0, -0.1f, 0, -0.5f, -0.1f},
      {0.9f, 0, 0.9f, 0.9f - 2 * 0.1f, 0.9f},  // released: runs down by 2 x frame time
      {0.15f, 0, 0.3f, 0, 0.3f},               // snaps to 0 once within 0.1
      {0.05f, 0, 0.3f, 0.15f, 0},              // already small: the mean again
      {0, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " " << c.turn << " " << c.previous);
    float previous = c.previous;
    EXPECT_NEAR(body_blend::RotAxis(c.current, c.turn, previous, 0.1f), c.expected, 1e-5f);
    EXPECT_NEAR(previous, c.expectedPrevious, 1e-6f);
  }
}

TEST(BodyBlend, TheLeadingLegFollowsTheWalkCycle) {
  struct Case {
    float normalizedTime, moving, leg;
  } cases[] = {{0.2f, 1, 1},  {0.69f, 1, 1}, {0.71f, 1, -1},
               {0.1f, 1, -1}, {2.3f, 1, 1},  {0.5f, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(body_blend::JumpLeg(c.normalizedTime, c.moving), c.leg) << c.normalizedTime;
}

TEST(Footsteps, StepLoudnessFollowsTheJoystickDeflection) {
  struct Case {
    float deflection, walking, crouching;
  } cases[] = {{1, 1, 0.1f},     {0.5f, 0.5f, 0.05f}, {0.05f, 0.1f, 0.02f},
               {0, 0.1f, 0.02f}, {1.4f, 1, 0.1f},     {0.3f, 0.3f, 0.03f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(FirstPersonController_My::WalkingStepVolume(c.deflection), c.walking);
    EXPECT_FLOAT_EQ(FirstPersonController_My::CrouchingStepVolume(c.deflection), c.crouching);
  }
}

TEST(NoiseRecord, LoudnessIsClampedToZeroToOne) {
  struct Case {
    float given, kept;
  } cases[] = {{1.7f, 1}, {-0.2f, 0}, {0.4f, 0.4f}, {1, 1}, {0, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Noise(c.given, {1, 2, 3}).value, c.kept);
}

class BodyAlone : public testing_support::WorldTest {
 protected:
  FPSAnimatorController* body = Make("Player")->AddComponent<FPSAnimatorController>();
};

TEST_F(BodyAlone, TheGroundCheckReachesFartherWhileCrouchingOnTheGround) {
  struct Case {
    bool crouch, grounded, jumpStart;
    float reach;
  } cases[] = {{false, true, false, 0.5f},
               {true, true, false, 0.7f},
               {true, false, false, 0.5f},
               {true, true, true, 0.5f},
               {false, false, true, 0.5f}};
  for (const Case& c : cases) {
    body->crouch = c.crouch;
    body->isGrounded = c.grounded;
    body->jumpStart = c.jumpStart;
    EXPECT_FLOAT_EQ(body->GroundCheckReach(), c.reach) << c.crouch << c.grounded << c.jumpStart;
  }
}

// The landing is raised only after at least one whole frame in the air.
TEST_F(BodyAlone, ALandingIsRaisedOnlyAfterAWholeFrameInTheAir) {
  int landings = 0;
  FPSAnimatorController::E_Grounded.Subscribe(this, [&] { ++landings; });
  Step(5);
  struct Case {
    int framesSinceGrounded;
    bool raised;
  } cases[] = {{0, false}, {1, false}, {2, true}, {5, true}};
  for (const Case& c : cases) {
    landings = 0;
    body->isGrounded = false;
    body->prevFrame = engine::Time::frameCount() - c.framesSinceGrounded;
    body->IsGrounded(true);
    EXPECT_EQ(landings, c.raised ? 1 : 0) << c.framesSinceGrounded;
    body->IsGrounded(true);  // already on the ground: nothing more
    EXPECT_EQ(landings, c.raised ? 1 : 0);
  }
  FPSAnimatorController::E_Grounded.Unsubscribe(this);
}

TEST_F(BodyAlone, StaminaIsRestoredUpToAFullHundred) {
  body->playerStamina = 95;
  body->RestoreStamina(100);
  EXPECT_FLOAT_EQ(body->playerStamina, 100);
  body->playerStamina = 20;
  body->RestoreStamina(30);
  EXPECT_FLOAT_EQ(body->playerStamina, 50);
}

}  // namespace
}  // namespace game
