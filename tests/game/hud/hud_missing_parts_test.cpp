// A HUD whose prefab lacks some of its named parts: each missing part is named
// once in the log, and what is there still works.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_event.h"
#include "game/hud/canvas_ui_controller.h"
#include "support/ui_world.h"

namespace game {
namespace {

class HudMissingParts : public testing_support::UiTest {};

TEST_F(HudMissingParts, EachMissingPartIsNamedOnceAndTheRestWorks) {
  engine::GameObject* canvas = MakeCanvas("HUD");
  engine::GameObject* mask = Element("Mask", canvas, 0, 0, 1920, 1080);
  ButtonAt("JumpBtn", mask, 1700, 100, 150, 150);
  ButtonAt("GrabBtn", mask, 1500, 300, 150, 150);
  canvas->AddComponent<CanvasUIController>();
  Step(2);
  const std::vector<std::string> missing = {
      "BlockControlImage", "CenterPoint", "ProgressCircle", "HintPoints",
      "StaminaMeter",      "NoiseMeter",  "InteractBtn",    "CrouchBtn",
      "StandUpBtn",        "ReloadBtn",   "ShootBtn",       "UseBtn",
      "ThrowBtn",          "Vignette",    "PhotoBlink",     "MassageBox"};
  for (const std::string& name : missing) {
    SCOPED_TRACE(name);
    EXPECT_EQ(log.Count("CanvasUIController: no \"" + name + "\" in the HUD"), 1);
  }
  EXPECT_EQ(log.Count("CanvasUIController: no \"JumpBtn\" in the HUD"), 0);

  int jumps = 0;
  CanvasUIController::e_JumpButtonClick.Subscribe(this, [&jumps] { ++jumps; });
  Tap({1775, 175});
  CanvasUIController::e_JumpButtonClick.Unsubscribe(this);
  EXPECT_EQ(jumps, 1);

  CanvasUIController* hud = CanvasUIController::Instance();
  ASSERT_TRUE(hud);
  hud->SwitchToDetectedColor();  // no centre point: nothing to colour, nothing breaks
  hud->BlockUnblockControl(true);
  hud->InteractiveButtonActivate();
  hud->ShootReloadEvent(0);
  hud->TakeObjToHands();
  hud->ThrowObjFromHands();
  hud->StartInteractProgress(0, 1, [](float) {});
  Step(10);
  hud->StopInteractProgress();
  hud->GrabButtonActivate();
  EXPECT_TRUE(CanvasUIController::IsUsable(hud->grabButton.get()));

  // No overlays and no message box: every effect is safe, the sequences still
  // end, and the message list still empties, so a dialog waiting on it goes on.
  hud->DisableUIAnim();
  hud->EnableUIAnim();
  hud->CloseEyes();
  hud->OpenEyes();
  hud->OpenEyesSlow(true);
  hud->IntroVignette();
  hud->BlackScreen();
  hud->MakePhoto();
  hud->DisableUIFast();
  hud->EnableUIFast();
  for (int i = 0; i < 3; ++i) hud->ShowMassage(Massage(nullptr, "lost", 1));
  Step(200);
  EXPECT_EQ(hud->MassageListCount(), 0);
  EXPECT_FALSE(hud->massageListShow);
  Tap({1775, 175});
  EXPECT_EQ(log.Count("CanvasUIController: no \"Vignette\" in the HUD"), 1)
      << "each part is named once, not once per use";
}

TEST_F(HudMissingParts, AMaskWithoutItsAnimationStillHidesAndShowsTheControls) {
  engine::GameObject* canvas = MakeCanvas("HUD");
  engine::GameObject* maskObject = Element("Mask", canvas, 0, 0, 1920, 1080);
  engine::Image* mask = maskObject->AddComponent<engine::Image>();
  ButtonAt("JumpBtn", maskObject, 1700, 100, 150, 150);
  canvas->AddComponent<CanvasUIController>();
  Step(2);
  EXPECT_EQ(log.Count("CanvasUIController: no \"Mask animator\" in the HUD"), 1);
  CanvasUIController* hud = CanvasUIController::Instance();
  hud->DisableUIAnim();
  Step(100);
  EXPECT_EQ(mask->color.a, 0);
  hud->EnableUIAnim();
  Step(100);
  EXPECT_EQ(mask->color.a, 1);
}

}  // namespace
}  // namespace game
