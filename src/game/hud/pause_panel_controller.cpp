/*
 * Runs the pause panel: it opens and closes over a stopped game, and its sliders write to the
 * stored settings. Start hides the panel, binds the controls and pushes the stored values out to
 * the mixer and the mouse look. PauseStart and PauseFinish each start a timeline and a routine
 * that waits for it; `inProcess` covers that wait and `panelIsActive` marks a fully open panel, so
 * the two calls can't overlap. Time stands still from the start of opening until the closing
 * routine ends, or until the player leaves for the main menu.
 */
#include "game/hud/pause_panel_controller.h"

#include "engine/ads/ad_unit_service.h"
#include "engine/ads/placement_service.h"
#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/find_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/ads_shop/ads_script.h"
#include "game/audio/audio_controller.h"
#include "game/framework/global_settings.h"
#include "game/hud/settings_steps.h"
#include "game/localisation/localization_for_text_editor.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/massage_box.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PausePanelController, "PausePanelController") {
  t.Field("openPanelAnim", &PausePanelController::openPanelAnim)
      .Field("closePanelAnim", &PausePanelController::closePanelAnim)
      .Field("soundSlider", &PausePanelController::soundSlider)
      .Field("musicSlider", &PausePanelController::musicSlider)
      .Field("sensitivitySlider", &PausePanelController::sensitivitySlider)
      .Field("languageNext", &PausePanelController::languageNext)
      .Field("languagePrev", &PausePanelController::languagePrev)
      .Field("volumeValueBySliderValue", &PausePanelController::volumeValueBySliderValue)
      .Op("PauseStart", &PausePanelController::PauseStart)
      .Op("PauseFinish", &PausePanelController::PauseFinish)
      .Op("ToMainMenu", &PausePanelController::ToMainMenu)
      .Op("LanguageForward", &PausePanelController::LanguageForward)
      .Op("LanguageBack", &PausePanelController::LanguageBack);
}

namespace {

constexpr const char* kMainMenuScene = "MainMenu";

// Leaving the pause panel is a natural break: an advert may show there whatever the play time,
// unless adverts are blocked.
void OfferForcedInterstitial() {
  AdsScript::ShowInterstitialForced();
}

// Our adverts are drawn inside the game's own frame loop, so the game would run on under one
// that the continue brought up: the pause holds until it is gone.
bool AdvertOnScreen() {
  // Both advert services are asked, because either one can have an advert up while the panel is
  // closing.
  engine::World& world = engine::World::Current();
  return world.GetService<engine::PlacementService>().shown() ||
         world.GetService<engine::AdUnitService>().shown();
}

void SetMixer(const char* parameter, float value) {
  if (AudioController* audio = AudioController::Instance()) audio->SetGroupVolume(parameter, value);
}

}  // namespace

void PausePanelController::Start() {
  pausePanel = GetComponent<engine::RectTransform>();
  // The panel is hidden by zero scale, not by deactivating its object, so this component keeps
  // running and can answer the pause button.
  if (pausePanel) pausePanel->transform().localScale(engine::Vector3(0, 0, 0));
  timelinePlayer = GetComponent<engine::TimelinePlayer>();
  // A scene start always begins with running time, whatever scale was set before it.
  engine::Time::timeScale(1);
  BindButtons();
  TranslateCaptions();
  if (soundSlider)
    soundSlider->onValueChanged.AddListener(*this, [this](float v) { OnSoundSliderChanged(v); });
  if (musicSlider)
    musicSlider->onValueChanged.AddListener(*this, [this](float v) { OnMusicSliderChanged(v); });
  if (sensitivitySlider)
    sensitivitySlider->onValueChanged.AddListener(
        *this, [this](float v) { OnSensitivitySliderChanged(v); });
  LoadValues();
}

void PausePanelController::OnEnable() {
  // Paired with the Unsubscribe in OnDisable. A language change while this is disabled is not
  // heard here; Start translates the captions once by itself.
  GlobalSettings::ChangeLanguage.Subscribe(this, &PausePanelController::TranslateCaptions);
}

void PausePanelController::OnDisable() {
  GlobalSettings::ChangeLanguage.Unsubscribe(this, &PausePanelController::TranslateCaptions);
}

void PausePanelController::TranslateCaptions() {
  for (auto* caption : gameObject().GetComponentsInChildren<LocalizationForTextEditor>(true))
    caption->ChangeLanguage();
}

void PausePanelController::BindButtons() {
  // The button that opens the panel is looked up by name in the whole scene, while Continue and
  // MainMenu are searched for under the panel's first child. Renaming the objects or putting
  // another child first breaks the binding, which is then only logged.
  if (engine::GameObject* stamina = engine::GameObject::Find("StaminaBtn"))
    pauseBtn = stamina->GetComponent<engine::Button>();
  if (pauseBtn)
    pauseBtn->onClick.AddListener(*this, [this] { PauseStart(); });
  else
    engine::Debug::Log("PausePanelController: no \"StaminaBtn\" button to open the pause panel");
  if (transform().childCount() > 0) {
    const engine::Transform& window = *transform().GetChild(0);
    continueBtn = engine::FindChildComponent<engine::Button>(window, "Continue");
    mainMenuBtn = engine::FindChildComponent<engine::Button>(window, "MainMenu");
  }
  if (continueBtn) continueBtn->onClick.AddListener(*this, [this] { PauseFinish(); });
  if (mainMenuBtn) mainMenuBtn->onClick.AddListener(*this, [this] { ToMainMenu(); });
  if (!continueBtn || !mainMenuBtn)
    engine::Debug::Log("PausePanelController: no \"Continue\" or \"MainMenu\" button in the panel");
}

void PausePanelController::LoadValues() {
  // Put quietly, then handled once each: a slider already at the stored value raises no change,
  // yet the stored values must reach the mixer and the look at every scene start.
  if (soundSlider) {
    soundSlider->SetValueWithoutNotify(GlobalSettings::SFXVolume());
    // The handler also writes the value back to the settings, so what the slider holds after being
    // set is what stays stored.
    OnSoundSliderChanged(soundSlider->value());
  }
  if (musicSlider) {
    musicSlider->SetValueWithoutNotify(GlobalSettings::MusicVolume());
    OnMusicSliderChanged(musicSlider->value());
  }
  if (sensitivitySlider) {
    // The setting holds a sensitivity, not a slider position, so it is converted here and
    // converted back in OnSensitivitySliderChanged.
    sensitivitySlider->SetValueWithoutNotify(SliderFromSensitivity(GlobalSettings::Sensitivity()));
    OnSensitivitySliderChanged(sensitivitySlider->value());
  }
}

void PausePanelController::OnSoundSliderChanged(float value) {
  GlobalSettings::SFXVolume(value);
  // The raw slider position is stored, and only the mixer gets the curve's result: at 0.5 the
  // setting is 0.5 and the mixer gets Evaluate(0.5). Storing the curve's result would move the
  // slider at the next load.
  SetMixer(kSfxParameter, volumeValueBySliderValue.Evaluate(value));
}

void PausePanelController::OnMusicSliderChanged(float value) {
  GlobalSettings::MusicVolume(value);
  SetMixer(kMusicParameter, volumeValueBySliderValue.Evaluate(value));
}

void PausePanelController::OnSensitivitySliderChanged(float value) {
  const float sensitivity = SensitivityFromSlider(value);
  // Stored before the body is looked up, so the choice is kept even when there is no player view
  // to apply it to.
  GlobalSettings::Sensitivity(sensitivity);
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  FirstPersonController_My* view = body ? body->GetFirstPersonController() : nullptr;
  if (!view) return;
  view->GetMouseLook().XSensitivity = sensitivity;
  view->GetMouseLook().YSensitivity = sensitivity;
}

// False without a timeline player, so the waiting routines finish at once instead of hanging.
bool PausePanelController::Playing() const {
  return timelinePlayer && timelinePlayer->isPlaying();
}

void PausePanelController::Play(const std::shared_ptr<engine::TimelineAsset>& anim) {
  // A missing animation is skipped without stopping the pause itself: the panel's state and the
  // time scale still change.
  if (!timelinePlayer || !anim) return;
  timelinePlayer->Play(anim);
}

void PausePanelController::PauseStart() {
  // A second call during opening or closing, or on an open panel, does nothing, so the message box
  // is paused once per pause.
  if (panelIsActive || inProcess) return;
  inProcess = true;
  if (MassageBox* box = MassageBox::Instance()) box->PauseMassage();
  engine::Time::timeScale(0);
  Play(openPanelAnim);
  StartRoutine(PauseStartCor());
}

engine::Routine PausePanelController::PauseStartCor() {
  while (Playing()) co_await engine::Wait::NextFrame();
  // From here PauseFinish is accepted; during the opening animation it returns early.
  inProcess = false;
  panelIsActive = true;
}

void PausePanelController::PauseFinish() {
  // Only an open panel closes: a continue from a closed one would start the game another panel
  // (the help panel, a running advert) holds still.
  if (inProcess || !panelIsActive) return;
  // Set before the routine starts, so a second press on Continue can't start another closing or
  // offer another advert.
  inProcess = true;
  Play(closePanelAnim);
  // Asked for before the routine starts, so an advert that comes up at once is already seen by its
  // first check.
  OfferForcedInterstitial();
  StartRoutine(PauseFinishCor());
}

engine::Routine PausePanelController::PauseFinishCor() {
  while (Playing() || AdvertOnScreen()) co_await engine::Wait::NextFrame();
  // Time restarts before the message box is released, and the flags drop last, so a new pause
  // can't begin until this one is fully undone.
  engine::Time::timeScale(1);
  if (MassageBox* box = MassageBox::Instance()) box->UnPauseMassage();
  inProcess = false;
  panelIsActive = false;
}

void PausePanelController::ToMainMenu() {
  // The time scale is global and is 0 while paused, so it is restored before the scene changes.
  // Unlike PauseFinish, this waits neither for a closing animation nor for the advert to go.
  engine::Time::timeScale(1);
  OfferForcedInterstitial();
  engine::SceneManager::LoadScene(kMainMenuScene);
}

// Captions are not refreshed here; TranslateCaptions does that when GlobalSettings::ChangeLanguage
// is raised.
void PausePanelController::LanguageForward() {
  LanguageForwardStep();
}

void PausePanelController::LanguageBack() {
  LanguageBackStep();
}

}  // namespace game
