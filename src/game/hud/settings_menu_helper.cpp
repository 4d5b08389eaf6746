#include "game/hud/settings_menu_helper.h"

#include "engine/data/register.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SettingsMenuHelper, "SettingsMenuHelper") {
  t.Field("SFXVolumeSlider", &SettingsMenuHelper::SFXVolumeSlider)
      .Field("MusicVolumeSlider", &SettingsMenuHelper::MusicVolumeSlider)
      .Field("SensitivitySlider", &SettingsMenuHelper::SensitivitySlider)
      .Field("LanguageBackBtn", &SettingsMenuHelper::LanguageBackBtn)
      .Field("LanguageForwardBtn", &SettingsMenuHelper::LanguageForwardBtn)
      .Field("volumeValueBySliderValue", &SettingsMenuHelper::volumeValueBySliderValue);
}

void SettingsMenuHelper::Start() {
  settingsController = std::make_unique<SettingsController>(
      *this, SFXVolumeSlider, MusicVolumeSlider, SensitivitySlider, LanguageBackBtn,
      LanguageForwardBtn, volumeValueBySliderValue);
}

}  // namespace game
