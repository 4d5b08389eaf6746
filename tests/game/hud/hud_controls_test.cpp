// The HUD's own rules in the test street: the hand-action group, the crouch and
// stand-up pair, the input blocker and the throw's progress circle.
#include <functional>
#include <string>
#include <vector>

#include "hud_street_fixture.h"
#include "support/screen_size.h"

namespace game {
namespace {

using HudControls = HudStreet;

TEST_F(HudControls, TheHandsPickTheShownMemberOfTheHandActionGroup) {
  struct HandCase {
    const char* what;
    std::function<void(CanvasUIController&)> act;
    const char* shown;
  };
  // The steps run in order on one HUD, each from the state the last one left. Zero charges call
  // for a reload and more for a shot, while an item that is not a weapon shows UseBtn even though
  // its count is 0.
  const HandCase steps[] = {
      {"the electro weapon taken with 0 charges", [](auto& h) { h.TakeUsableObjToHands(true, 0); },
       "ReloadBtn"},
      {"a reload to 3 charges", [](auto& h) { h.ShootReloadEvent(3); }, "ShootBtn"},
      {"the last shot", [](auto& h) { h.ShootReloadEvent(0); }, "ReloadBtn"},
      {"an energy drink taken", [](auto& h) { h.TakeUsableObjToHands(false, 0); }, "UseBtn"},
      {"a loaded weapon taken", [](auto& h) { h.TakeUsableObjToHands(true, 2); }, "ShootBtn"},
  };
  for (const HandCase& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(*hud);
    ExpectOnlyShownOfGroup(s.shown);
  }
}

TEST_F(HudControls, ThrowIsUsableExactlyWhileSomethingIsInTheHands) {
  EXPECT_FALSE(Usable("ThrowBtn"));
  hud->TakeObjToHands();
  hud->TakeUsableObjToHands(false, 0);
  EXPECT_TRUE(Usable("ThrowBtn"));
  // Recording starts after the items are taken, so the single StackChanged below comes from the
  // throw alone.
  Record();
  hud->ThrowObjFromHands();
  EXPECT_FALSE(Usable("ThrowBtn"));
  EXPECT_EQ(hud->GetActiveGrabListBtn(), nullptr);
  EXPECT_TRUE(Shown("UseBtn")) << "the group stays on screen as it was, greyed out";
  EXPECT_FALSE(Usable("UseBtn"));
  EXPECT_EQ(TakeRaised(), std::vector<std::string>{"StackChanged"});
  EXPECT_TRUE(log.Contains("AllDisabled"));
}

TEST_F(HudControls, ThrowingWhileAnItemIsTargetedKeepsGrabShowing) {
  Face(Facing::ItemBox);
  ASSERT_TRUE(Usable("GrabBtn"));
  hud->TakeObjToHands();
  hud->ThrowObjFromHands();
  // With nothing targeted a throw leaves no active grab button, as in the test above. Here the box
  // is still in view, so GrabBtn has to stay the active one.
  EXPECT_TRUE(Usable("GrabBtn"));
  EXPECT_EQ(hud->GetActiveGrabListBtn(), Btn("GrabBtn"));
}

TEST_F(HudControls, LookingAwayFromAnItemGreysGrabOutAndAnotherLookLightsItAgain) {
  Face(Facing::ItemBox);
  ASSERT_TRUE(Usable("GrabBtn"));
  Turn(-90);  // open street behind the start
  EXPECT_FALSE(Usable("GrabBtn"));
  EXPECT_TRUE(Shown("GrabBtn"));
  EXPECT_EQ(hud->GetActiveGrabListBtn(), nullptr);
  // The opposite turn brings back the first heading, so the same box is targeted again.
  Turn(90);
  EXPECT_TRUE(Usable("GrabBtn"));
  EXPECT_EQ(hud->GetActiveGrabListBtn(), Btn("GrabBtn"));
}

TEST_F(HudControls, TheCrouchPairFollowsTheBody) {
  EXPECT_TRUE(Shown("CrouchBtn"));
  EXPECT_FALSE(Shown("StandUpBtn"));
  Record();
  TapButton("CrouchBtn");
  // The body needs some frames to crouch, and the buttons follow its state and not the tap itself.
  Step(30);
  EXPECT_TRUE(body->Crouch());
  EXPECT_FALSE(Shown("CrouchBtn"));
  EXPECT_TRUE(Shown("StandUpBtn"));
  PressKey(engine::Key::C);  // the key presses whichever of the pair is shown
  Step(30);
  EXPECT_FALSE(body->Crouch());
  EXPECT_TRUE(Shown("CrouchBtn"));
  EXPECT_FALSE(Shown("StandUpBtn"));
  EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"SitDownClick", "StandUpClick"}));
}

TEST_F(HudControls, StandUpUnderALowCeilingLeavesStandUpShowing) {
  TapButton("CrouchBtn");
  Step(5);
  ASSERT_TRUE(Shown("StandUpBtn"));
  body->playerTransform->position(engine::Vector3(6, 0, 6));  // under the slab at 1.3 m
  Step(10);
  // Recording starts after the crouch and the move, so only the refused attempt is seen. The click
  // is still raised, because the HUD does not know beforehand that the body will refuse.
  Record();
  TapButton("StandUpBtn");
  Step(5);
  EXPECT_EQ(TakeRaised(), std::vector<std::string>{"StandUpClick"});
  EXPECT_TRUE(body->Crouch()) << "the body refused";
  EXPECT_TRUE(Shown("StandUpBtn")) << "the pair stays as it was";
  EXPECT_FALSE(Shown("CrouchBtn"));
}

TEST_F(HudControls, JumpByTapAndBySpaceRaisesTheJumpAndTheBodyJumps) {
  Record();
  TapButton("JumpBtn");
  bool left = false;
  // Remembers whether the body was off the ground in any of the 40 frames. A single check at the
  // end could miss the jump if the body had landed by then.
  for (int i = 0; i < 40; ++i, Step()) left = left || !body->IsGrounded();
  EXPECT_TRUE(left);
  // Leaves time to land before the second jump, for which only the event is checked.
  Step(90);
  PressKey(engine::Key::Space);
  EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"JumpClick", "JumpClick"}));
}

TEST_F(HudControls, TheBlockerSwallowsTapsWhileControlIsOff) {
  ASSERT_TRUE(hud->blockControlImage);
  engine::GameObject* blocker = &hud->blockControlImage->gameObject();
  EXPECT_FALSE(blocker->activeSelf());
  body->SetControlDisabled(true);
  EXPECT_TRUE(blocker->activeSelf());
  Record();
  // The same button is tapped with the blocker on and again with it off, so the missing event can
  // only be due to the blocker.
  TapButton("JumpBtn");
  EXPECT_TRUE(TakeRaised().empty());
  body->SetControlDisabled(false);
  EXPECT_FALSE(blocker->activeSelf());
  TapButton("JumpBtn");
  EXPECT_EQ(TakeRaised(), std::vector<std::string>{"JumpClick"});
}

TEST_F(HudControls, TheProgressCircleFillsOnRealTimeWhileTheGameIsPaused) {
  // With a time scale of 0 game time stands still, so a fill driven by it would stay at 0.
  engine::Time::timeScale(0);
  std::vector<float> reported;
  hud->StartInteractProgress(0, 0.5f, [&reported](float fill) { reported.push_back(fill); });
  Step(6);  // 0.1 s of real time: the wait before the fill
  EXPECT_FLOAT_EQ(hud->centerProgressCircle->fillAmount(), 0);
  StepSeconds(1);
  // After the wait, one second at a speed of 0.5 gives 0.5. The tolerance of 0.03 allows for 0.06
  // s of frame rounding.
  EXPECT_NEAR(hud->centerProgressCircle->fillAmount(), 0.5f, 0.03f);
  EXPECT_EQ(hud->centerProgressCircle->color,
            hud->progressCircleGradient.Evaluate(hud->centerProgressCircle->fillAmount()));
  // Two more seconds would bring the fill to 1.5, so this also checks that it stops at 1.
  StepSeconds(2);
  EXPECT_FLOAT_EQ(hud->centerProgressCircle->fillAmount(), 1) << "it stays full";
  hud->StopInteractProgress();
  // The callback runs once, on the stop and not when the circle becomes full. It gets the fill
  // from before the reset to 0, and is then let go.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_FLOAT_EQ(reported[0], 1);
  EXPECT_FLOAT_EQ(hud->centerProgressCircle->fillAmount(), 0);
  EXPECT_FALSE(hud->throwCallback);
}

TEST_F(HudControls, AReleaseWithinATenthOfASecondReportsAnEmptyFill) {
  std::vector<float> reported;
  hud->StartInteractProgress(0.3f, 0, [&reported](float fill) { reported.push_back(fill); });
  // Three frames are 0.05 s, still inside the wait, so the report is 0 and not the start value of
  // 0.3.
  Step(3);
  hud->StopInteractProgress();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_FLOAT_EQ(reported[0], 0);
  // Runs well past the end of the wait, where a fill that was not cancelled would begin.
  Step(30);
  EXPECT_FLOAT_EQ(hud->centerProgressCircle->fillAmount(), 0) << "the stopped fill stays stopped";
}

TEST_F(HudControls, WithoutASpeedTheCircleFillsAtItsOwnSpeedFromTheStartValue) {
  hud->progressCircleSpeed = 2;
  hud->StartInteractProgress(0.25f);
  Step(6);
  StepSeconds(0.25);
  // No speed was passed, so progressCircleSpeed applies: 0.25 + 2 * 0.25 s = 0.75.
  EXPECT_NEAR(hud->centerProgressCircle->fillAmount(), 0.75f, 0.05f);
  hud->StopInteractProgress();
}

TEST_F(HudControls, ThrowPressAndReleaseRaiseOnlyWhileThrowIsUsable) {
  int press = 0, release = 0;
  CanvasUIController::e_ThrowButtonPress.Subscribe(this, [&press] { ++press; });
  CanvasUIController::e_ThrowButtonRelease.Subscribe(this, [&release] { ++release; });
  TapButton("ThrowBtn");
  // Neither counter can go below zero, so a sum of 0 means that neither event was raised.
  EXPECT_EQ(press + release, 0);
  hud->TakeObjToHands();
  TapButton("ThrowBtn");
  // The events are static and the handlers refer to local counters, so they must be taken off
  // before the test returns.
  CanvasUIController::e_ThrowButtonPress.Unsubscribe(this);
  CanvasUIController::e_ThrowButtonRelease.Unsubscribe(this);
  EXPECT_EQ(press, 1);
  EXPECT_EQ(release, 1);
}

// A thumb needs about 10 mm: 63 px on a 6-inch 2340 x 1080 phone in landscape.
// The layout scales from the canvas's reference size, so a smaller screen of the
// same physical size gets proportionally fewer pixels, never a smaller button.
TEST_F(HudControls, EveryButtonIsAThumbWideOnPhoneScreens) {
  struct Screen {
    int width, height;
    float minPixels;
  };
  // The second minimum scales with the height: 63 * 720 / 1080 = 42.
  const Screen screens[] = {{2340, 1080, 63}, {1600, 720, 42}};
  const char* const buttons[] = {"InteractBtn", "JumpBtn", "CrouchBtn", "StandUpBtn", "ReloadBtn",
                                 "ShootBtn",    "UseBtn",  "GrabBtn",   "ThrowBtn"};
  for (const Screen& screen : screens) {
    testing_support::ScreenSize size(screen.width, screen.height);
    // One frame lets the layout take up the new size before the rectangles are read.
    Step();
    for (const char* name : buttons) {
      SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height) + " " +
                   name);
      engine::Rect r = engine::RectTransformOf(Btn(name)->gameObject()).screenRect();
      EXPECT_GE(r.width, screen.minPixels);
      EXPECT_GE(r.height, screen.minPixels);
      EXPECT_GE(r.xMin(), 0);
      EXPECT_LE(r.xMax(), screen.width) << "on screen";
    }
  }
}

}  // namespace
}  // namespace game
