// The pause panel and the menu's settings: game time and the message box around the panel, the
// forced advert on leaving it, the sliders into the preferences, the mixer and the look, and
// the language steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/data/prefab.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads_shop/ads_fixture.h"
#include "game/ads_shop/ads_script.h"
#include "game/audio/audio_controller.h"
#include "game/framework/global_settings.h"
#include "game/framework/menu_controller.h"
#include "game/hud/pause_panel_controller.h"
#include "game/hud/settings_menu_helper.h"
#include "game/hud/settings_steps.h"
#include "game/hud/slider_text_value.h"
#include "game/story/massage_box.h"
#include "support/result_check.h"
#include "support/ui_world.h"

namespace game {
namespace {

TEST(SettingsSteps, TheSensitivitySliderStoresHalfItsValueWithinLimits) {
  struct Case {
    float slider, stored;
  };
  // NaN compares false with every number, so a clamp built on plain comparisons can let it
  // through. The last case pins it to the lower limit, as for -3.
  const Case cases[] = {{0, 0.025f},  {0.05f, 0.025f},
                        {0.2f, 0.1f}, {0.5f, 0.25f},
                        {1, 0.5f},    {1.7f, 0.5f},
                        {-3, 0.025f}, {std::numeric_limits<float>::quiet_NaN(), 0.025f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SensitivityFromSlider(c.slider), c.stored) << c.slider;
  // The way back doubles, so a slider filled from the stored 0.25 stands at 0.5, and storing that
  // gives 0.25 again.
  EXPECT_FLOAT_EQ(SliderFromSensitivity(0.25f), 0.5f);
}

// Base of the panel and menu fixtures. It builds no panel itself, so a test can still set
// preferences that a panel must find when it starts.
class SettingsWorld : public testing_support::UiTest {
 protected:
  SettingsWorld() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    // Run here and again in the destructor, because advert state held in statics would otherwise
    // pass from one test to the next.
    ResetAdverts();
    // Well inside the first two minutes of play, where only a forced advert may come.
    GlobalSettings::GameTime(100);
    // The subscription is keyed by this, the same key the destructor uses to remove it.
    GlobalSettings::ChangeLanguage.Subscribe(this, [this] { ++languageChanges; });
  }
  ~SettingsWorld() override {
    // The event is static and outlives the fixture. Left subscribed, the lambda would count into a
    // destroyed object at the next language change.
    GlobalSettings::ChangeLanguage.Unsubscribe(this);
    ResetAdverts();
  }
  // Whether an interstitial was asked for: every attempt that the switch lets through is
  // counted as the last advert's play time, shown or not.
  bool AdvertAskedFor() const { return GlobalSettings::LastAdsTime() == 100; }

  // A failed ASSERT leaves this helper but not its caller, so SetUp checks the instances it needs
  // once more.
  void Instantiate(const char* path) {
    auto prefab = engine::Assets::Get<engine::Prefab>(path);
    ASSERT_TRUE(testing_support::Succeeded(prefab)) << path;
    // The first star opens the load result, the second the prefab handle inside it.
    ASSERT_NE(engine::Instantiate(**prefab), nullptr) << path;
  }
  AudioController* MakeAudio() {
    auto* audio = Make("AudioController")->AddComponent<AudioController>();
    auto mixer = engine::Assets::Get<engine::AudioMixer>("mixer.json");
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. Without a mixer the
    // controller is still returned, and Mixer() then yields NaN.
    EXPECT_TRUE(mixer);
    if (mixer) audio->mixer = *mixer;
    return audio;
  }
  float Mixer(const char* parameter) {
    // NaN stays in place when there is no controller or mixer. It equals nothing and is near
    // nothing, so a missing mixer fails the comparison instead of passing as some level.
    float value = std::numeric_limits<float>::quiet_NaN();
    AudioController* audio = AudioController::Instance();
    if (audio && audio->mixer) audio->mixer->GetFloat(parameter, value);
    return value;
  }

  int languageChanges = 0;
};

// The HUD with the message box and the pause button, the shipped pause panel, the mixer.
class PausePanelTest : public SettingsWorld {
 protected:
  // The pause button belongs to the HUD prefab, not to the panel's, so both prefabs and the audio
  // are in the world before the first step. The instances are fetched after it.
  void SetUp() override {
    MakeAudio();
    Instantiate("prefabs/hud.json");
    Instantiate("prefabs/pause_panel.json");
    Step();
    pause = PausePanelController::Instance();
    ASSERT_NE(pause, nullptr);
    box = MassageBox::Instance();
    ASSERT_NE(box, nullptr);
  }
  void Open() {
    pause->PauseStart();
    // PauseStart only begins the opening. It stops game time, yet the panel still reaches full
    // size within this second, so the sequence must not depend on scaled time.
    StepSeconds(1);
    ASSERT_TRUE(pause->panelIsActive);
  }

  PausePanelController* pause = nullptr;
  MassageBox* box = nullptr;
};

TEST_F(PausePanelTest, ThePanelBindsItsButtonsAndSlidersAndStartsShrunkToNothing) {
  ASSERT_TRUE(pause->pauseBtn);
  EXPECT_EQ(pause->pauseBtn->gameObject().name(), "StaminaBtn");
  ASSERT_TRUE(pause->continueBtn);
  ASSERT_TRUE(pause->mainMenuBtn);
  EXPECT_TRUE(pause->soundSlider && pause->musicSlider && pause->sensitivitySlider);
  EXPECT_TRUE(pause->languageNext && pause->languagePrev);
  ASSERT_TRUE(pause->pausePanel);
  EXPECT_EQ(pause->pausePanel->transform().localScale().x, 0);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PausePanelTest, PauseHoldsGameTimeAndTheMessageFromOpeningToTheEndOfClosing) {
  // Invoke runs the button's listeners directly, with no touch or hit test. The three checks below
  // therefore see what the call itself changed, before any frame.
  pause->pauseBtn->onClick.Invoke();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(box->pauseMassage);
  EXPECT_TRUE(pause->inProcess);
  // Had this been taken, the panel would be closing or closed a second later and the panelIsActive
  // check would fail.
  pause->PauseFinish();  // while it opens: ignored
  StepSeconds(1);
  ASSERT_TRUE(pause->panelIsActive);
  EXPECT_EQ(pause->pausePanel->transform().localScale().x, 1);
  // A second start that was accepted would set inProcess again.
  pause->PauseStart();  // while open: ignored
  EXPECT_FALSE(pause->inProcess);
  EXPECT_FALSE(AdvertAskedFor());

  pause->continueBtn->onClick.Invoke();
  EXPECT_TRUE(AdvertAskedFor());  // forced, whatever the play time
  // One frame is enough to get the closing under way and too short to finish it, which is where
  // time and messages must still be held.
  Step();
  ASSERT_TRUE(pause->inProcess);
  EXPECT_EQ(engine::Time::timeScale(), 0);  // the closing sequence still runs
  EXPECT_TRUE(box->pauseMassage);
  StepSeconds(1);
  EXPECT_FALSE(pause->panelIsActive);
  EXPECT_FALSE(pause->inProcess);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(box->pauseMassage);
  EXPECT_EQ(pause->pausePanel->transform().localScale().x, 0);
}

// PauseFinish must do nothing while its own panel is closed. Running the closing sequence here
// would end by setting the time scale to 1 and releasing the message box under the other panel.
TEST_F(PausePanelTest, AContinueWithThePanelClosedLeavesTimeStoppedByAnotherPanel) {
  engine::Time::timeScale(0);  // the help panel, say
  box->PauseMassage();
  pause->PauseFinish();
  StepSeconds(1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(box->pauseMassage);
  EXPECT_FALSE(AdvertAskedFor());
}

TEST_F(PausePanelTest, BackToTheMenuRestoresTimeAndOffersTheForcedAdvert) {
  Open();
  pause->ToMainMenu();
  // Checked before any frame: the time scale is global, so it has to be restored by the call
  // itself and not by a closing sequence that the scene change could cut off.
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(AdvertAskedFor());
  StepSeconds(0.5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
}

TEST_F(PausePanelTest, WhileAdvertsAreSwitchedOffContinueAsksForNone) {
  // With the switch on, the attempt is not let through and LastAdsTime keeps its old value, but
  // the panel must still close and restart time.
  AdsScript::blockAds = true;
  Open();
  pause->PauseFinish();
  StepSeconds(1);
  EXPECT_FALSE(AdvertAskedFor());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PausePanelTest, TheGameStaysStoppedUnderTheAdvertTheContinueBrings) {
  // This component is what puts an advert on screen. The tests without it see just the recorded
  // attempt, and there the closing ends within a second.
  Make("Ads")->AddComponent<AdsScript>();
  StepSeconds(1);
  Open();
  pause->PauseFinish();
  // Without an advert everything is released after one second. Still being stopped after two shows
  // that the closing sequence waits for the advert to go.
  StepSeconds(2);  // well past the closing sequence
  ASSERT_NE(ShownAdvert(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(box->pauseMassage);
  EXPECT_TRUE(pause->inProcess);
  TapAdvertClose();
  StepSeconds(0.5);
  EXPECT_EQ(ShownAdvert(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(box->pauseMassage);
  EXPECT_FALSE(pause->panelIsActive || pause->inProcess);
}

TEST_F(PausePanelTest, VolumeSlidersStoreTheirValueAndDriveTheMixerThroughTheCurve) {
  struct Case {
    float slider, mixer;
  };
  // The curve is far from straight: the middle of the slider gives -8, where a straight line from
  // -80 to 0 would give -40.
  const Case cases[] = {{0, -80}, {0.1f, -30}, {0.5f, -8}, {1, 0}};
  for (const Case& c : cases) {
    // No step follows the assignments, so the preference and the mixer must both change inside the
    // slider's change event.
    pause->soundSlider->value(c.slider);
    pause->musicSlider->value(c.slider);
    EXPECT_FLOAT_EQ(GlobalSettings::SFXVolume(), c.slider);
    EXPECT_FLOAT_EQ(GlobalSettings::MusicVolume(), c.slider);
    EXPECT_NEAR(Mixer("SFXVolume"), c.mixer, 1e-4) << c.slider;
    EXPECT_NEAR(Mixer("MusicVolume"), c.mixer, 1e-4) << c.slider;
  }
  // Sensitivity: stored 0.25 shows 0.5; 0 stores the lower limit, 1 the upper.
  EXPECT_FLOAT_EQ(pause->sensitivitySlider->value(), 0.5f);
  pause->sensitivitySlider->value(0);
  EXPECT_FLOAT_EQ(GlobalSettings::Sensitivity(), 0.025f);
  pause->sensitivitySlider->value(1);
  EXPECT_FLOAT_EQ(GlobalSettings::Sensitivity(), 0.5f);
}

TEST_F(PausePanelTest, ADraggedSliderStoresEveryFramesValue) {
  Open();
  for (int frame = 0; frame < 300; ++frame) {
    // The value climbs from 0 to 0.99 three times, and the last frame, 299, leaves 99 / 100 =
    // 0.99.
    pause->soundSlider->value(static_cast<float>(frame % 100) / 100.0f);
    Step();
  }
  EXPECT_FLOAT_EQ(GlobalSettings::SFXVolume(), 0.99f);
  // Read by its key as well, to show that the value reached the preferences and not just the
  // getter.
  EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("SFXVolume"), 0.99f);
}

TEST_F(PausePanelTest, LanguageStepsRunThroughEveryLanguageBothWaysAndSwitchTheTexts) {
  struct Case {
    Languages from;
    bool forward;
    Languages to;
  };
  const Case cases[] = {
      {Languages::en, true, Languages::ru},  {Languages::ru, true, Languages::es},
      {Languages::es, true, Languages::en},  {Languages::en, false, Languages::es},
      {Languages::es, false, Languages::ru}, {Languages::ru, false, Languages::en}};
  for (const Case& c : cases) {
    GlobalSettings::Language(c.from);
    // Zeroed after the starting language is set, since that assignment can raise the event too.
    languageChanges = 0;
    c.forward ? pause->LanguageForward() : pause->LanguageBack();
    EXPECT_EQ(GlobalSettings::Language(), c.to);
    EXPECT_EQ(languageChanges, 1);
  }
  // Forward from the last language stores a value without a name, which reads as the first.
  GlobalSettings::Language(Languages::es);
  pause->LanguageForward();
  // The step adds one without wrapping: es is 2, so 3 is stored. The wrap to en happens on
  // reading, so code that takes the raw preference must expect this value.
  EXPECT_EQ(engine::Preferences::GetString("Language"), "3");
  // The panel's own captions follow at once, the language's name among them.
  GlobalSettings::Language(Languages::ru);
  auto* name = engine::GameObject::Find("LanguageName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetComponent<engine::Text>()->text, "Русский");
  // One click must make exactly one step. If code added a second listener to the one from the
  // data, ru would go past es and the caption would not be Español.
  pause->languageNext->onClick.Invoke();  // wired in data
  EXPECT_EQ(name->GetComponent<engine::Text>()->text, "Español");
}

// The stored values reach the mixer when the game scene starts, even when a slider already
// stands at them.
class PausePanelStartTest : public SettingsWorld {};

TEST_F(PausePanelStartTest, TheStoredVolumesAreAppliedAtSceneStart) {
  // Giving a slider the value it already has is no change, so a start that relied on the change
  // event alone would never send this volume to the mixer. The music value differs from its
  // slider's and covers the other path.
  GlobalSettings::SFXVolume(0.5f);  // the slider's authored value
  GlobalSettings::MusicVolume(0.1f);
  MakeAudio();
  Instantiate("prefabs/hud.json");
  Instantiate("prefabs/pause_panel.json");
  Step();
  EXPECT_NEAR(Mixer("SFXVolume"), -8, 1e-4);
  EXPECT_NEAR(Mixer("MusicVolume"), -30, 1e-4);
  EXPECT_FLOAT_EQ(PausePanelController::Instance()->musicSlider->value(), 0.1f);
}

// The menu's settings panel: everything stored, nothing in the mixer, the music volume on the
// menu's own music.
class SettingsMenuTest : public SettingsWorld {
 protected:
  engine::Slider* MakeSlider(const char* name, engine::GameObject* parent) {
    auto* s = Element(name, parent, 0, 0, 400, 40)->AddComponent<engine::Slider>();
    return s;
  }
};

TEST_F(SettingsMenuTest, TheMenuStoresEverySliderAndPlaysTheMusicVolumeOnItsMusic) {
  MakeAudio();
  engine::GameObject* menuObject = Make("MenuController");
  auto* music = menuObject->AddComponent<engine::AudioSource>();
  menuObject->AddComponent<MenuController>();
  engine::GameObject* canvas = MakeCanvas();
  auto* helper = Make("Settings")->AddComponent<SettingsMenuHelper>();
  // All five references are filled in before the first step, when the helper binds them and loads
  // the stored values.
  helper->SFXVolumeSlider = MakeSlider("Sfx", canvas);
  helper->MusicVolumeSlider = MakeSlider("Music", canvas);
  helper->SensitivitySlider = MakeSlider("Sensitivity", canvas);
  helper->LanguageBackBtn = ButtonAt("Back", canvas, 0, 0);
  helper->LanguageForwardBtn = ButtonAt("Forward", canvas, 200, 0);
  GlobalSettings::MusicVolume(0.4f);
  // Taken before the helper's first frame, so the later comparison also catches a write to the
  // mixer at start.
  const float sfxBefore = Mixer("SFXVolume");
  Step();
  ASSERT_NE(helper->settingsController, nullptr);
  EXPECT_FLOAT_EQ(helper->MusicVolumeSlider->value(), 0.4f);
  EXPECT_FLOAT_EQ(music->volume, 0.4f);
  EXPECT_FLOAT_EQ(helper->SensitivitySlider->value(), 0.5f);

  helper->SFXVolumeSlider->value(0.3f);
  EXPECT_FLOAT_EQ(GlobalSettings::SFXVolume(), 0.3f);
  EXPECT_EQ(Mixer("SFXVolume"), sfxBefore);  // the game scene applies it at its start
  helper->MusicVolumeSlider->value(0.7f);
  EXPECT_FLOAT_EQ(GlobalSettings::MusicVolume(), 0.7f);
  EXPECT_FLOAT_EQ(music->volume, 0.7f);
  helper->SensitivitySlider->value(0);
  EXPECT_FLOAT_EQ(GlobalSettings::Sensitivity(), 0.025f);

  GlobalSettings::Language(Languages::en);
  // Back from the first language wraps to the last, and the forward step below returns from there.
  helper->LanguageBackBtn->onClick.Invoke();
  EXPECT_EQ(GlobalSettings::Language(), Languages::es);
  helper->LanguageForwardBtn->onClick.Invoke();
  EXPECT_EQ(GlobalSettings::Language(), Languages::en);
  EXPECT_TRUE(log.Contains("es"));
}

TEST_F(SettingsMenuTest, ASliderLabelShowsTheWholeNumberWithHalvesToEven) {
  engine::GameObject* canvas = MakeCanvas();
  engine::Slider* slider = MakeSlider("Volume", canvas);
  // The range is widened first so that 3.2 and the negative cases fit within it.
  slider->minValue(-10);
  slider->maxValue(10);
  // The label is a child of the slider and is never handed a reference to it, so the component has
  // to find the slider from its place in the hierarchy.
  engine::GameObject* label = Element("Value", &slider->gameObject(), 0, 0, 50, 40);
  auto* text = label->AddComponent<engine::Text>();
  auto* value = label->AddComponent<SliderTextValue>();
  slider->value(3.2f);
  Step();
  EXPECT_EQ(text->text, "3");
  struct Case {
    float value;
    const char* shown;
  };
  // A half goes to the even neighbour: 1.5 and 2.5 both show 2, and 3.5 shows 4. The case -0.5
  // must come out as "0", without the minus sign that formatting a negative zero would give.
  const Case cases[] = {{0.5f, "0"},  {1.5f, "2"},  {2.5f, "2"},   {3.5f, "4"},   {2.49f, "2"},
                        {2.51f, "3"}, {-0.5f, "0"}, {-1.5f, "-2"}, {-2.5f, "-2"}, {10, "10"}};
  for (const Case& c : cases) {
    slider->value(c.value);
    value->SetStringValue();
    EXPECT_EQ(text->text, c.shown) << c.value;
  }
}

}  // namespace
}  // namespace game
