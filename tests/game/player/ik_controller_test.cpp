// The right hand follows its target at full weight exactly while something is
// in the hands, on the real player body in the HUD's test street.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/ik_controller.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::AvatarIKGoal;

// Loads a street scene, adds an IKController to the player body it finds there and gives it a hand
// target parented to that body. The test then calls TakeObjToHands and ThrowObjFromHands, runs one
// frame after each, and reads the outcome back from the body's animator as IK weights and a goal
// pose.
class IKControllerTest : public testing_support::WorldTest {
 protected:
  IKControllerTest() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    EXPECT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/HudStreet")));
    Step(5);
    body = FPSAnimatorController::Instance();
    // Without a body, ik and target stay null; the ASSERT_TRUE that opens the test stops it before
    // anything is dereferenced.
    if (!body) return;
    ik = body->gameObject().AddComponent<IKController>();
    target = Make("HandTarget", &body->gameObject());
    // The offset and tilt differ from the parent's own pose, so a goal taken from the body instead
    // of the target fails the comparisons.
    target->transform().localPosition({0.3f, 1.2f, 0.4f});
    target->transform().localRotation(engine::Quaternion::Euler(10, 20, 30));
    ik->rightHandTarget = &target->transform();
    Step();
  }
  engine::Animator& animator() { return *body->GetPlayerAnimator(); }

  FPSAnimatorController* body = nullptr;
  IKController* ik = nullptr;
  engine::GameObject* target = nullptr;
};

TEST_F(IKControllerTest, TheHandFollowsItsTargetOnlyWhileSomethingIsHeld) {
  ASSERT_TRUE(body && ik && body->GetPlayerAnimator());
  EXPECT_EQ(ik->playerAnimator.get(), body->GetPlayerAnimator()) << "taken before the first frame";
  EXPECT_FLOAT_EQ(animator().GetIKPositionWeight(AvatarIKGoal::RightHand), 0);

  ik->TakeObjToHands();
  Step();
  EXPECT_FLOAT_EQ(animator().GetIKPositionWeight(AvatarIKGoal::RightHand), 1);
  EXPECT_FLOAT_EQ(animator().GetIKRotationWeight(AvatarIKGoal::RightHand), 1);
  engine::Vector3 goal = animator().GetIKPosition(AvatarIKGoal::RightHand);
  EXPECT_LT(engine::Vector3::Distance(goal, target->transform().position()), 1e-4f);
  engine::Quaternion turn = animator().GetIKRotation(AvatarIKGoal::RightHand);
  // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
  // of 0.9999 allows about 1.6 degrees between the two.
  EXPECT_GT(std::abs(engine::Quaternion::Dot(turn, target->transform().rotation())), 0.9999f);
  EXPECT_FLOAT_EQ(animator().GetIKPositionWeight(AvatarIKGoal::LeftHand), 0) << "one hand only";

  ik->ThrowObjFromHands();
  Step();
  EXPECT_FLOAT_EQ(animator().GetIKPositionWeight(AvatarIKGoal::RightHand), 0)
      << "the animation has the hand back";
  EXPECT_FLOAT_EQ(animator().GetIKRotationWeight(AvatarIKGoal::RightHand), 0);
}

}  // namespace
}  // namespace game
