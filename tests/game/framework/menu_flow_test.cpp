// The road from the main menu into the game: the first-run language, the Continue
// button, New Game erasing progress, the loading bar, and the play-time counter of the
// game scene.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/framework/global_settings.h"
#include "game/framework/menu_controller.h"
#include "game/framework/start_point.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Application;
using engine::GameObject;
using engine::Preferences;
using engine::SceneManager;

class MenuFlow : public testing_support::WorldTest {
 protected:
  // Points the engine at the shipped data, so scene names such as MainMenu resolve to the real
  // files.
  MenuFlow() { Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR); }
  // The device language is a static setting that outlives the test, so a case that set Spanish or
  // Russian must not leak it into the next one.
  ~MenuFlow() override { Application::systemLanguage(engine::SystemLanguage::English); }
  // ASSERT macros need a function that returns void, so the controller is handed over through the
  // menu field. The Step after the load gives the scene its first frame before the instance is
  // looked up.
  void OpenMenu() {
    ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("MainMenu")));
    Step();
    menu = MenuController::Instance();
    ASSERT_TRUE(menu);
  }
  // Needs an open menu: every lookup is dereferenced at once, so the button, its Label child and
  // the Text on it must exist.
  std::string Label(const std::string& button) {
    return GameObject::Find(button)
        ->transform()
        .Find("Label")
        ->gameObject()
        .GetComponent<engine::Text>()
        ->text;
  }
  // Not owned. It belongs to the loaded menu scene and must not be used once another scene has
  // replaced it.
  MenuController* menu = nullptr;
};

TEST_F(MenuFlow, TheFirstLaunchTakesTheDeviceLanguage) {
  struct Case {
    engine::SystemLanguage device;
    Languages language;
    const char* newGame;
  } cases[] = {{engine::SystemLanguage::Spanish, Languages::es, "Nueva partida"},
               {engine::SystemLanguage::Russian, Languages::ru, "Новая игра"},
               {engine::SystemLanguage::Other, Languages::en, "New Game"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.device));
    // Without stored preferences each round counts as a first launch; otherwise the language
    // stored by the round before would win over the device. The device language has to be set
    // before the menu opens.
    Preferences::DeleteAll();
    Application::systemLanguage(c.device);
    OpenMenu();
    // 2 is the counter's starting value, not a measured time; New Game puts it back to the same
    // number.
    EXPECT_EQ(GlobalSettings::GameTime(), 2);
    EXPECT_EQ(GlobalSettings::Language(), c.language);
    EXPECT_EQ(Label("NewGameBtn"), c.newGame);
    EXPECT_FALSE(menu->continueBtn->interactable()) << "nothing to continue yet";
  }
}

// The stored Russian must win over a device set to Spanish, and the earlier progress makes
// Continue clickable.
TEST_F(MenuFlow, LaterLaunchesKeepTheStoredLanguageAndOfferContinue) {
  GlobalSettings::GameTime(40);
  GlobalSettings::Language(Languages::ru);
  GlobalSettings::SetNewGameStarted(true);
  Application::systemLanguage(engine::SystemLanguage::Spanish);
  OpenMenu();
  EXPECT_EQ(GlobalSettings::Language(), Languages::ru);
  EXPECT_EQ(Label("ContinueBtn"), "Продолжить");
  EXPECT_TRUE(menu->continueBtn->interactable());
  GlobalSettings::Language(Languages::es);  // from the settings panel: translated at once
  EXPECT_EQ(Label("ContinueBtn"), "Continuar");
}

TEST_F(MenuFlow, NewGameErasesProgressAndLoadsTheGameSceneBehindTheBar) {
  GlobalSettings::GameTime(40);
  GlobalSettings::SetNewGameStarted(true);
  // The volume is a setting and IntroComplete is progress: the reset has to drop the second and
  // keep the first.
  GlobalSettings::MusicVolume(0.4f);
  Preferences::SetInt("IntroComplete", 1);
  OpenMenu();
  ASSERT_TRUE(menu->continueBtn->interactable());
  // The handler runs inside Invoke, so the reset is checked below without a frame in between.
  menu->newGameBtn->onClick.Invoke();
  EXPECT_FALSE(menu->continueBtn->interactable());
  EXPECT_FALSE(Preferences::HasKey("IntroComplete"));
  EXPECT_FLOAT_EQ(GlobalSettings::MusicVolume(), 0.4f);
  EXPECT_EQ(GlobalSettings::GameTime(), 2);

  auto* bar = GameObject::Find("LoadingPanel");
  float highestFill = 0;
  bool entered = false;
  // The load spans frames, so the loop steps until Game is active; the limit of 600 ends the test
  // if that never happens.
  for (int frame = 0; frame < 600 && !entered; ++frame) {
    Step();
    entered = SceneManager::GetActiveScene().name == "Game";
    // entered is tested first because the bar and the menu belong to the scene that has just been
    // replaced.
    if (!entered && bar && bar->activeInHierarchy())
      highestFill = std::max(highestFill, menu->loadingProgress->fillAmount());
  }
  ASSERT_TRUE(entered);
  EXPECT_LE(highestFill, 1);
  EXPECT_FALSE(MenuController::Instance()) << "the menu's registration is cleared";
  ASSERT_TRUE(StartPoint::Instance());
  Step();  // the game scene's first frame
  // The counter goes up on the first frame and then once a second: 2 becomes 3 here and 4 a second
  // later.
  EXPECT_EQ(GlobalSettings::GameTime(), 3);
  StepSeconds(1);
  EXPECT_EQ(GlobalSettings::GameTime(), 4);
}

TEST_F(MenuFlow, TheBarIsFullExactlyWhenTheSceneIsReady) {
  // The fill is the progress measured against 0.9: 0.45 / 0.9 gives 0.5. A progress of 1 would
  // give 1.11, so the result is capped at 1.
  struct Case {
    float progress, fill;
  } cases[] = {{0, 0}, {0.45f, 0.5f}, {0.9f, 1}, {1, 1}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MenuController::ProgressFill(c.progress), c.fill);
}

TEST_F(MenuFlow, TheSettingsButtonsPlayTheOpenAndCloseAnimations) {
  OpenMenu();
  engine::Transform* settings = GameObject::Find("MenuCanvas")->transform().Find("SettingsPanel");
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->gameObject().activeSelf());
  GameObject::Find("SettingsBtn")->GetComponent<engine::Button>()->onClick.Invoke();
  // Half a second lets the animation finish before the active flag is read. Opening goes through
  // the button's handler, closing calls the controller directly.
  StepSeconds(0.5);
  EXPECT_TRUE(settings->gameObject().activeSelf());
  menu->SettingsClose();
  StepSeconds(0.5);
  EXPECT_FALSE(settings->gameObject().activeSelf());
}

TEST_F(MenuFlow, QuitClosesTheApplication) {
  OpenMenu();
  // The request is a static flag: clearing it first means only this click can set it, and clearing
  // it afterwards keeps it from the next test.
  Application::ClearQuitRequest();
  menu->quitBtn->onClick.Invoke();
  EXPECT_TRUE(Application::quitRequested());
  Application::ClearQuitRequest();
}

TEST_F(MenuFlow, AMenuWithoutItsButtonsNamesThemAndGoesOn) {
  // A bare controller without the menu scene finds no buttons. It has to log each missing name
  // once and still take a click.
  Make("Menu")->AddComponent<MenuController>();
  Step();
  EXPECT_EQ(log.Count("MenuController: button \"NewGameBtn\" not found"), 1);
  EXPECT_EQ(log.Count("MenuController: button \"ContinueBtn\" not found"), 1);
  MenuController::Instance()->NewGameClick();  // nothing to grey out; the load still starts
  Step();
}

TEST_F(MenuFlow, ThePlayTimeCounterStandsStillWhilePaused) {
  GlobalSettings::GameTime(10);
  Make("StartPoint")->AddComponent<StartPoint>();
  Step();
  EXPECT_EQ(GlobalSettings::GameTime(), 11);
  engine::Time::timeScale(0);
  StepSeconds(3);
  EXPECT_EQ(GlobalSettings::GameTime(), 11);
  engine::Time::timeScale(1);
  // Two more ticks take 11 to 13; the extra 0.01 keeps the second one from falling on the very
  // edge of the interval.
  StepSeconds(2.01);
  EXPECT_EQ(GlobalSettings::GameTime(), 13);
}

}  // namespace
}  // namespace game
