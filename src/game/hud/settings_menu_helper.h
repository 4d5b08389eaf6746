#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "game/hud/settings_controller.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace game {

// The main menu's settings panel: hands its sliders, language buttons and volume curve to the
// SettingsController it keeps.
class SettingsMenuHelper : public engine::Component {
 public:
  engine::Ref<engine::Slider> SFXVolumeSlider, MusicVolumeSlider, SensitivitySlider;
  engine::Ref<engine::Button> LanguageBackBtn, LanguageForwardBtn;
  engine::AnimationCurve volumeValueBySliderValue;
  std::unique_ptr<SettingsController> settingsController;

  void Start() override;

 private:
  void WakePanelCaptions();
};

}  // namespace game
