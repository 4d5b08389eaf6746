// An overlay's look follows its animator's state: listed states put their
// alpha curve on the image, unlisted ones leave it, a state left leaves its
// end look, and a looping state plays its look once per pass.
#include "game/hud/overlay_state_fader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller_loader.h"
#include "engine/ui/image.h"
#include "support/ui_world.h"

namespace game {
namespace {

class OverlayLook : public testing_support::UiTest {
 protected:
  OverlayLook() {
    auto path = std::filesystem::path(HUSHTOWN_SOURCE_DIR) / "data" / "animators" / "hud_mask.json";
    auto controller = engine::LoadAnimatorControllerFile(path.string());
    EXPECT_TRUE(controller) << controller.error().Text();
    engine::GameObject* canvas = MakeCanvas();
    image = ImageAt("Overlay", canvas, 0, 0, 100, 100);
    image->color.a = 0.5f;
    animator = image->gameObject().AddComponent<engine::Animator>();
    animator->controller = *controller;
    look = image->gameObject().AddComponent<OverlayStateFader>();
    // "UI_Noise" loops every 0.3 s: a rise from 0 to 1 over each pass.
    look->states.push_back({"UI_Noise", engine::AnimationCurve::Linear(0, 0, 1, 1)});
    Step();
  }
  engine::Image* image = nullptr;
  engine::Animator* animator = nullptr;
  OverlayStateFader* look = nullptr;
};

TEST_F(OverlayLook, AnUnlistedStateLeavesTheAlphaAsItIs) {
  Step(10);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
}

TEST_F(OverlayLook, ALoopingStatePlaysItsLookOncePerPass) {
  animator->SetBool("noise", true);
  Step();
  ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("UI_Noise"));
  struct Sample {
    int framesMore;
    float alpha;  // 18 frames are one pass of 0.3 s; the state starts at 0
  };
  const Sample samples[] = {{8, 8.0f / 18}, {12, 2.0f / 18}, {9, 11.0f / 18}, {18, 11.0f / 18}};
  int frame = 0;
  for (const Sample& s : samples) {
    Step(s.framesMore);
    frame += s.framesMore;
    SCOPED_TRACE(frame);
    float expected = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    expected -= static_cast<int>(expected);
    EXPECT_NEAR(image->color.a, expected, 1e-4) << "the look follows the pass";
    EXPECT_NEAR(image->color.a, s.alpha, 0.01f);
  }
}

TEST_F(OverlayLook, LeavingAListedStateLeavesItsEndLookAndThenCodeMaySetTheAlpha) {
  animator->SetBool("noise", true);
  Step(5);
  EXPECT_LT(image->color.a, 0.5f);
  animator->SetBool("noise", false);
  Step();
  ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Default"));
  EXPECT_FLOAT_EQ(image->color.a, 1) << "the end of the look, not its last frame";
  image->color.a = 0.2f;
  Step(5);
  EXPECT_FLOAT_EQ(image->color.a, 0.2f);
}

TEST_F(OverlayLook, AnOffAnimatorPutsNoLookOn) {
  animator->SetBool("noise", true);
  Step(5);
  animator->enabled(false);
  image->color.a = 0.7f;
  Step(5);
  EXPECT_FLOAT_EQ(image->color.a, 0.7f);
}

}  // namespace
}  // namespace game
