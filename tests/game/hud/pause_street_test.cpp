// The pause panel in a street with the player, the HUD and the mixer: one visit changes the
// volumes, the look's sensitivity and the language together, with the game stopped meanwhile.
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/audio_mixer.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/ui/find_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads_shop/shop_panel.h"
#include "game/audio/audio_controller.h"
#include "game/framework/global_settings.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/hud/pause_panel_controller.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/story_hooks.h"
#include "support/result_check.h"
#include "support/ui_world.h"

namespace game {
namespace {

using engine::Input;
using engine::InputEvent;

// Loads a whole street and drives the panel mostly through pushed touches and keys, so hit testing
// and the order of overlapping elements count, unlike a direct onClick.Invoke.
class PauseStreet : public testing_support::UiTest {
 protected:
  void SetUp() override {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    // Stored before the scene loads, because the look takes its sensitivity over at scene start.
    GlobalSettings::Sensitivity(0.25f);
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/ShopStreet")));
    Step(20);
    pause = PausePanelController::Instance();
    ASSERT_NE(pause, nullptr);
    FPSAnimatorController* body = FPSAnimatorController::Instance();
    ASSERT_TRUE(body && body->GetFirstPersonController());
    // Points into the player's controller, so it holds only as long as this scene stays loaded.
    look = &body->GetFirstPersonController()->GetMouseLook();
  }
  // The time scale is global. A test that stops early with the panel open would otherwise leave
  // time at 0 for those after it.
  ~PauseStreet() override { engine::Time::timeScale(1); }

  void Tap(engine::Vector2 p) {
    // Down and up carry the same touch id and fall in separate frames, so the UI sees one finger
    // press and then release.
    Input::PushEvent(InputEvent::TouchDown(3, p));
    Step();
    Input::PushEvent(InputEvent::TouchUp(3, p));
    Step();
  }
  void Tap(engine::Selectable* element) {
    ASSERT_NE(element, nullptr);
    // The centre is worked out at the moment of the tap. Whatever lies on top at that point
    // receives it, which need not be this element.
    Tap(engine::RectTransformOf(element->gameObject()).screenRect().center());
  }
  // A tap on a slider's track at `fraction` of its length.
  void TapSlider(engine::Slider* slider, float fraction) {
    // The handle's parent is the stretch the handle travels along, so its edges match the ends of
    // the range. With xMin 100 and width 200, a fraction of 0.5 taps at x = 200.
    engine::Rect r = engine::RectTransformOf(slider->handleRect->transform().parent()->gameObject())
                         .screenRect();
    Tap(engine::Vector2(r.xMin() + r.width * fraction, r.y + r.height / 2));
  }
  float Mixer(const char* parameter) {
    float value = std::numeric_limits<float>::quiet_NaN();
    AudioController::Instance()->mixer->GetFloat(parameter, value);
    return value;
  }
  std::string Caption(const char* name) {
    // The search starts at the panel, so a text of the same name in the HUD is not picked up. The
    // name must exist, as the result is used directly.
    return engine::FindChildComponent<engine::Text>(pause->transform(), name)->text;
  }

  PausePanelController* pause = nullptr;
  MouseLook* look = nullptr;
};

TEST_F(PauseStreet, OneVisitChangesVolumesSensitivityAndLanguageAtOnce) {
  // The stored sensitivity reached the look at the scene's start.
  EXPECT_FLOAT_EQ(look->XSensitivity, 0.25f);
  EXPECT_FLOAT_EQ(look->YSensitivity, 0.25f);
  // Looked up in the HUD by name instead of through pause->pauseBtn, so the tap also proves that
  // the panel listens to the button the player sees.
  engine::Button* pauseBtn = engine::FindChildComponent<engine::Button>(
      CanvasUIController::Instance()->transform(), "StaminaBtn");
  Tap(pauseBtn);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // The slider taps aim at screen rectangles, which have their full size only after the opening
  // has finished.
  StepSeconds(1);
  ASSERT_TRUE(pause->panelIsActive);
  EXPECT_EQ(Caption("Title"), "Pause");

  TapSlider(pause->soundSlider.get(), 0.5f);
  TapSlider(pause->musicSlider.get(), 1);
  TapSlider(pause->sensitivitySlider.get(), 0);
  Tap(pause->languageNext.get());

  EXPECT_NEAR(GlobalSettings::SFXVolume(), 0.5f, 0.01f);
  // The tap may miss the middle slightly, and the curve enlarges the error: from 0.5 to 1 it
  // climbs 8, about 16 per unit, so 0.01 on the slider is some 0.16 here.
  EXPECT_NEAR(Mixer("SFXVolume"), -8, 0.5f);
  EXPECT_FLOAT_EQ(GlobalSettings::MusicVolume(), 1);
  EXPECT_NEAR(Mixer("MusicVolume"), 0, 1e-4);
  EXPECT_FLOAT_EQ(GlobalSettings::Sensitivity(), 0.025f);
  // The look follows at once, although game time is stopped.
  EXPECT_FLOAT_EQ(look->XSensitivity, 0.025f);
  EXPECT_FLOAT_EQ(look->YSensitivity, 0.025f);
  EXPECT_EQ(GlobalSettings::Language(), Languages::ru);
  EXPECT_EQ(Caption("Title"), "Пауза");
  EXPECT_EQ(Caption("LanguageName"), "Русский");
  EXPECT_EQ(engine::Time::timeScale(), 0);  // the game stayed stopped all along

  Tap(pause->continueBtn.get());
  StepSeconds(1);
  EXPECT_FALSE(pause->panelIsActive);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PauseStreet, EscapeOpensThePanelAndEscapeAgainContinues) {
  auto press = [this](engine::Key key) {
    Input::PushEvent(InputEvent::KeyDown(key));
    Step();
    Input::PushEvent(InputEvent::KeyUp(key));
    Step();
  };
  press(engine::Key::Escape);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // The wait matters: a Continue during the opening is ignored, so an Escape pressed too early
  // would be lost.
  StepSeconds(1);
  ASSERT_TRUE(pause->panelIsActive);
  press(engine::Key::Escape);  // the pause button lies under the panel now: Continue takes it
  StepSeconds(1);
  EXPECT_FALSE(pause->panelIsActive);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PauseStreet, TheClosedPanelTakesNoTaps) {
  // Where the Continue button is once open: shrunk to nothing, it is not there to be hit.
  pause->PauseStart();
  StepSeconds(1);
  // Measured while the panel is open, since the shrunken button no longer covers this place.
  engine::Vector2 at =
      engine::RectTransformOf(pause->continueBtn->gameObject()).screenRect().center();
  pause->PauseFinish();
  StepSeconds(1);
  ASSERT_FALSE(pause->panelIsActive);
  int clicks = 0;
  // Added after the panel has closed, so the count covers nothing but the tap below.
  pause->continueBtn->onClick.AddListener([&clicks] { ++clicks; });
  Tap(at);
  EXPECT_EQ(clicks, 0);
}

// The game scene carries both panels, bound to the HUD's pause button and to every shop part.
class GameScenePanels : public testing_support::UiTest {};

TEST_F(GameScenePanels, TheGameSceneHasThePausePanelAndTheShop) {
  engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("Game")));
  Step(5);
  PausePanelController* pause = PausePanelController::Instance();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->pauseBtn && pause->continueBtn && pause->mainMenuBtn);
  EXPECT_TRUE(pause->soundSlider && pause->musicSlider && pause->sensitivitySlider);
  ShopPanel* shop = ShopPanel::Instance();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->goodImage && shop->goodName && shop->avaliableMoney && shop->goodPrice);
  EXPECT_TRUE(shop->nextBtn && shop->prevBtn && shop->buyBtn && shop->closeBtn);
  // The panels' own log lines are checked too, which can reveal a problem with a part not listed
  // above.
  EXPECT_FALSE(log.Contains("PausePanelController:"));
  EXPECT_FALSE(log.Contains("ShopPanel:"));
}

}  // namespace
}  // namespace game
