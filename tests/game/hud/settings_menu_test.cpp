// The main menu's settings panel as shipped: its sliders show the stored settings, store what
// the player sets, play the music volume on the menu music, and its arrows switch every menu text.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/framework/global_settings.h"
#include "game/framework/menu_controller.h"
#include "game/hud/settings_menu_helper.h"
#include "support/result_check.h"
#include "support/world_fixture.h"

namespace game {
namespace {

// Runs the shipped main menu against known settings and works it through its own widgets. SetUp
// stores the settings first, because the sliders take their positions from them, then loads the
// scene, steps once and looks up the controller and the helper. The test moves a slider or invokes
// a button and reads the effect from GlobalSettings, the menu's audio source or the panel's texts.
// The settings are global, so the values the checks start from are written anew here.
class SettingsMenu : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    GlobalSettings::GameTime(2);  // not a first launch: the stored language stands
    GlobalSettings::Language(Languages::en);
    GlobalSettings::MusicVolume(0.6f);
    GlobalSettings::Sensitivity(0.1f);
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("MainMenu")));
    Step();
    menu = MenuController::Instance();
    engine::GameObject* go = engine::GameObject::Find("SettingsMenuHelper");
    helper = go ? go->GetComponent<SettingsMenuHelper>() : nullptr;
    // A fatal failure here keeps GoogleTest from running the test body, which uses these pointers
    // unchecked.
    ASSERT_TRUE(menu && helper && helper->settingsController);
  }
  std::string Text(const char* name) {
    engine::Transform* t = engine::GameObject::Find("MenuCanvas")
                               ->transform()
                               .Find(std::string("SettingsPanel/") + name);
    // A missing child yields a text that no expectation matches, so the comparison fails readably
    // instead of dereferencing null.
    return t ? t->gameObject().GetComponent<engine::Text>()->text : "(none)";
  }

  MenuController* menu = nullptr;
  SettingsMenuHelper* helper = nullptr;
};

TEST_F(SettingsMenu, TheShippedPanelShowsStoresAndSwitchesTheLanguage) {
  ASSERT_TRUE(helper->SFXVolumeSlider && helper->MusicVolumeSlider && helper->SensitivitySlider);
  ASSERT_TRUE(helper->LanguageBackBtn && helper->LanguageForwardBtn);
  EXPECT_FLOAT_EQ(helper->MusicVolumeSlider->value(), 0.6f);
  // The slider has its own scale: a stored sensitivity of 0.1 stands at 0.2.
  EXPECT_FLOAT_EQ(helper->SensitivitySlider->value(), 0.2f);
  EXPECT_FLOAT_EQ(menu->audioSource->volume, 0.6f);

  helper->MusicVolumeSlider->value(0.25f);
  EXPECT_FLOAT_EQ(GlobalSettings::MusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(menu->audioSource->volume, 0.25f);
  helper->SFXVolumeSlider->value(0.75f);
  EXPECT_FLOAT_EQ(GlobalSettings::SFXVolume(), 0.75f);

  menu->SettingsOpen();
  StepSeconds(0.5);
  EXPECT_EQ(Text("LanguageName"), "English");
  // Back leads from English to Spanish, so the two forward steps below pass English again and end
  // on Russian.
  helper->LanguageBackBtn->onClick.Invoke();
  EXPECT_EQ(GlobalSettings::Language(), Languages::es);
  EXPECT_EQ(Text("LanguageName"), "Español");
  EXPECT_EQ(Text("Title"), "Ajustes");
  helper->LanguageForwardBtn->onClick.Invoke();
  helper->LanguageForwardBtn->onClick.Invoke();
  EXPECT_EQ(GlobalSettings::Language(), Languages::ru);
  EXPECT_EQ(Text("Title"), "Настройки");
}

}  // namespace
}  // namespace game
