#pragma once

#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"

namespace engine {
class Button;
class Component;
class Slider;
}  // namespace engine

namespace game {

// The main menu's settings: stores every slider change at once (the game scene applies the
// effects volume and the sensitivity at its next start), plays the music volume on the menu's
// own music, and steps the language.
class SettingsController {
 public:
  // `owner` is the menu component that keeps this controller: the listeners go with it.
  SettingsController(engine::Component& owner, engine::Ref<engine::Slider> sfxVolumeSlider,
                     engine::Ref<engine::Slider> musicVolumeSlider,
                     engine::Ref<engine::Slider> sensitivitySlider,
                     engine::Ref<engine::Button> languageBackBtn,
                     engine::Ref<engine::Button> languageForwardBtn,
                     engine::AnimationCurve volumeValueBySliderValue);

  engine::Ref<engine::Slider> SFXVolumeSlider, MusicVolumeSlider, SensitivitySlider;
  engine::Ref<engine::Button> LanguageBackBtn, LanguageForwardBtn;
  engine::AnimationCurve volumeValueBySliderValue;

  // The sliders from the stored settings.
  void LoadValues();
  void LanguageForward();
  void LanguageBack();

  void OnSfxSliderChanged(float value);
  void OnMusicSliderChanged(float value);
  void OnSensitivitySliderChanged(float value);
};

}  // namespace game
