#include "game/hud/settings_menu_helper.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/localisation/localization_for_text_editor.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SettingsMenuHelper, "SettingsMenuHelper") {
  t.Field("SFXVolumeSlider", &SettingsMenuHelper::SFXVolumeSlider)
      .Field("MusicVolumeSlider", &SettingsMenuHelper::MusicVolumeSlider)
      .Field("SensitivitySlider", &SettingsMenuHelper::SensitivitySlider)
      .Field("LanguageBackBtn", &SettingsMenuHelper::LanguageBackBtn)
      .Field("LanguageForwardBtn", &SettingsMenuHelper::LanguageForwardBtn)
      .Field("volumeValueBySliderValue", &SettingsMenuHelper::volumeValueBySliderValue);
}

void SettingsMenuHelper::WakePanelCaptions() {
  // The settings panel (the parent of its parts) is closed until the player opens it, so its
  // captions would wake only then, after the menu has shown its language: wake them now, once,
  // and show the language, so the panel opens in it.
  engine::Transform* panel = nullptr;
  for (engine::Component* part : {static_cast<engine::Component*>(SFXVolumeSlider.get()),
                                  static_cast<engine::Component*>(MusicVolumeSlider.get()),
                                  static_cast<engine::Component*>(SensitivitySlider.get()),
                                  static_cast<engine::Component*>(LanguageBackBtn.get()),
                                  static_cast<engine::Component*>(LanguageForwardBtn.get())})
    if (!panel && part) panel = part->transform().parent();
  if (!panel || panel->gameObject().activeSelf()) return;
  panel->gameObject().SetActive(true);
  for (auto* caption : panel->gameObject().GetComponentsInChildren<LocalizationForTextEditor>(true))
    caption->ChangeLanguage();
  panel->gameObject().SetActive(false);
}

void SettingsMenuHelper::Start() {
  WakePanelCaptions();
  settingsController = std::make_unique<SettingsController>(
      *this, SFXVolumeSlider, MusicVolumeSlider, SensitivitySlider, LanguageBackBtn,
      LanguageForwardBtn, volumeValueBySliderValue);
}

}  // namespace game
