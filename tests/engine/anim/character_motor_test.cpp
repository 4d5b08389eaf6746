/*
 * Checks that a requested move turns and moves the body and reaches the animation parameters. A
 * small driver component calls Move on every frame, the world is stepped, and the tests then read
 * the body's transform and the animator's Forward, Turn and Crouch. Sixty steps make one second,
 * so speeds per second are divided by 60 for one step. The crouch test switches the driver off and
 * calls Move itself.
 */
#include "engine/anim/character_motor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller_loader.h"
#include "engine/core/time.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Calls Move every frame, as a character's AI does.
struct MoveEveryFrame : Component {
  // Must be set before the first step, because Update uses it unchecked; the fixture does so.
  CharacterMotor* motor = nullptr;
  // Read again on each frame, so a test can change the direction between steps.
  Vector3 move;
  void Update() override { motor->Move(move, false, false); }
};

// Builds a body that carries the motor and the driver, with the animator on a child named "Model",
// so the motor has to work with an animator that is not on its own object. The pointers are not
// freed here.
class CharacterMotorTest : public testing_support::WorldTest {
 protected:
  CharacterMotorTest() {
    body = Make("Enemy");
    motor = body->AddComponent<CharacterMotor>();
    GameObject* model = Make("Model", body);
    animator = model->AddComponent<Animator>();
    auto controller = LoadAnimatorControllerFile(
        (std::filesystem::path(HUSHTOWN_SOURCE_DIR) / "data/animators/test/humanoid.json")
            .string());
    // Fatal assertions cannot be used in a constructor, so the failure is only recorded and the
    // check below keeps a failed result from being dereferenced.
    EXPECT_TRUE(controller) << controller.error().Text();
    if (controller) animator->controller = *controller;
    driver = body->AddComponent<MoveEveryFrame>();
    driver->motor = motor;
  }
  GameObject* body;
  CharacterMotor* motor;
  Animator* animator;
  MoveEveryFrame* driver;
};

}  // namespace

TEST_F(CharacterMotorTest, TurnsTowardTheMoveAndMovesAtItsSpeed) {
  motor->moveSpeedMultiplier = 0.8f;
  driver->move = Vector3::right();
  // One step at the stationary speed of 180 degrees per second turns the body by 3 degrees.
  Step();
  // Side-on at the start: a pure turn at the stationary speed.
  EXPECT_NEAR(body->transform().eulerAngles().y, 180.0f / 60, 1e-3f);
  EXPECT_GT(animator->GetFloat("Turn"), 0.49f);
  EXPECT_NEAR(animator->GetFloat("Forward"), 0, 1e-3f);

  // Together with the step above this makes exactly one second.
  Step(59);
  EXPECT_NEAR(Vector3::Angle(body->transform().forward(), Vector3::right()), 0, 0.5f);
  EXPECT_NEAR(animator->GetFloat("Forward"), 1, 1e-3f);
  EXPECT_NEAR(animator->GetFloat("Turn"), 0, 1e-3f);
  // One second at 5 m/s x 0.8 along the move, whatever the body faced.
  EXPECT_NEAR(body->transform().position().x, 4.0f, 1e-3f);
  EXPECT_NEAR(body->transform().position().z, 0, 1e-4f);
}

TEST_F(CharacterMotorTest, TurnsFasterWhileMovingAhead) {
  // Facing forward, the move 30 degrees to the right: a full forward share
  // of cos 30 turns at nearly the moving speed.
  driver->move = Quaternion::Euler(0, 30, 0) * Vector3::forward();
  Step();
  float stationary = motor->stationaryTurnSpeed / 60, moving = motor->movingTurnSpeed / 60;
  float turned = body->transform().eulerAngles().y;
  // Only the bounds are checked: the result must lie strictly between the two speeds, so neither
  // is used on its own.
  EXPECT_GT(turned, stationary);
  EXPECT_LT(turned, moving);
}

TEST_F(CharacterMotorTest, AShortMoveIsASlowWalkAndNoMoveStandsStill) {
  driver->move = Vector3::forward() * 0.5f;
  Step(60);
  // Half a move gives half the speed: 2.5 m in one second.
  EXPECT_NEAR(body->transform().position().z, 2.5f, 1e-3f);
  EXPECT_NEAR(animator->GetFloat("Forward"), 0.5f, 1e-4f);
  driver->move = Vector3::forward() * 3;  // longer than 1 is full speed
  Step(60);
  // 2.5 + 5 = 7.5. An unclamped length of 3 would give 17.5.
  EXPECT_NEAR(body->transform().position().z, 7.5f, 1e-3f);
  driver->move = Vector3::zero();
  Step(10);
  EXPECT_NEAR(body->transform().position().z, 7.5f, 1e-3f);
  // Compared exactly: the parameter must reach 0 and not merely fade towards it.
  EXPECT_EQ(animator->GetFloat("Forward"), 0.0f);
  EXPECT_EQ(animator->GetFloat("Turn"), 0.0f);
  EXPECT_NEAR(body->transform().eulerAngles().y, 0, 1e-3f);
}

TEST_F(CharacterMotorTest, CrouchReachesTheAnimation) {
  // Left on, the driver would call Move without crouching on the next frame and undo the request.
  driver->enabled(false);
  motor->Move(Vector3::zero(), true, false);
  // Checked before any step, so Move itself has to set the parameter.
  EXPECT_TRUE(animator->GetBool("Crouch"));
  Step();
  EXPECT_TRUE(animator->IsInTransition(0));
  // The change is a fade, so after one step Crouching is still the next state and not the current
  // one.
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Crouching"));
}
