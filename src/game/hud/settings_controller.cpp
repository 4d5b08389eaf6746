/*
 * Connects the main menu's sliders and language buttons to the stored settings. Construction adds
 * a listener to each control that is present, then LoadValues puts the stored values on the
 * sliders and passes them through the same handlers that a player's drag reaches. Those handlers
 * write to GlobalSettings, and the music one also sets the volume of the menu's audio source. The
 * language buttons go through the steps shared with the pause panel.
 */
#include "game/hud/settings_controller.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/framework/global_settings.h"
#include "game/framework/menu_controller.h"
#include "game/hud/settings_steps.h"
#include "game/localisation/languages.h"

namespace game {

// Every listener captures this controller by raw pointer, so the object must stay at its address
// for as long as the listeners tied to `owner` can fire. Any control may be null and is then left
// out.
SettingsController::SettingsController(engine::Component& owner,
                                       engine::Ref<engine::Slider> sfxVolumeSlider,
                                       engine::Ref<engine::Slider> musicVolumeSlider,
                                       engine::Ref<engine::Slider> sensitivitySlider,
                                       engine::Ref<engine::Button> languageBackBtn,
                                       engine::Ref<engine::Button> languageForwardBtn,
                                       engine::AnimationCurve curve)
    : SFXVolumeSlider(std::move(sfxVolumeSlider)),
      MusicVolumeSlider(std::move(musicVolumeSlider)),
      SensitivitySlider(std::move(sensitivitySlider)),
      LanguageBackBtn(std::move(languageBackBtn)),
      LanguageForwardBtn(std::move(languageForwardBtn)),
      volumeValueBySliderValue(std::move(curve)) {
  if (LanguageBackBtn) LanguageBackBtn->onClick.AddListener(owner, [this] { LanguageBack(); });
  if (LanguageForwardBtn)
    LanguageForwardBtn->onClick.AddListener(owner, [this] { LanguageForward(); });
  if (SFXVolumeSlider)
    SFXVolumeSlider->onValueChanged.AddListener(owner, [this](float v) { OnSfxSliderChanged(v); });
  if (MusicVolumeSlider)
    MusicVolumeSlider->onValueChanged.AddListener(owner,
                                                  [this](float v) { OnMusicSliderChanged(v); });
  if (SensitivitySlider)
    SensitivitySlider->onValueChanged.AddListener(
        owner, [this](float v) { OnSensitivitySliderChanged(v); });
  LoadValues();
}

void SettingsController::LoadValues() {
  // Put quietly and handled once each, so a slider already at its stored value still plays the
  // stored music volume on the menu music.
  if (SFXVolumeSlider) {
    SFXVolumeSlider->SetValueWithoutNotify(GlobalSettings::SFXVolume());
    OnSfxSliderChanged(SFXVolumeSlider->value());
  }
  if (MusicVolumeSlider) {
    MusicVolumeSlider->SetValueWithoutNotify(GlobalSettings::MusicVolume());
    OnMusicSliderChanged(MusicVolumeSlider->value());
  }
  if (SensitivitySlider) {
    // The slider works in twice the stored unit: a stored 0.3 puts it at 0.6, and the handler call
    // below stores 0.3 again. A stored 0.01 comes back as 0.025, because the handler applies the
    // lower limit.
    SensitivitySlider->SetValueWithoutNotify(SliderFromSensitivity(GlobalSettings::Sensitivity()));
    OnSensitivitySliderChanged(SensitivitySlider->value());
  }
}

void SettingsController::OnSfxSliderChanged(float value) {
  // No mixer in the menu: the game scene applies it when it starts.
  GlobalSettings::SFXVolume(value);
}

void SettingsController::OnMusicSliderChanged(float value) {
  GlobalSettings::MusicVolume(value);
  // The setting is stored before this lookup, so a missing menu or audio source costs only the
  // immediate change in loudness.
  MenuController* menu = MenuController::Instance();
  if (menu && menu->audioSource) menu->audioSource->volume = value;
}

void SettingsController::OnSensitivitySliderChanged(float value) {
  GlobalSettings::Sensitivity(SensitivityFromSlider(value));
}

void SettingsController::LanguageForward() {
  LanguageForwardStep();
  // Read back after the step instead of computed here, so the log names the language the settings
  // now report, also after a wrap.
  engine::Debug::Log(LanguageName(GlobalSettings::Language()));
}

void SettingsController::LanguageBack() {
  LanguageBackStep();
  engine::Debug::Log(LanguageName(GlobalSettings::Language()));
}

}  // namespace game
