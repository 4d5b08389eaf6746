#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "game/framework/singletone.h"

namespace engine {
class Button;
class RectTransform;
class Slider;
class TimelinePlayer;
struct TimelineAsset;
}  // namespace engine

namespace game {

// The game scene's pause panel, opened by the HUD's pause button ("StaminaBtn"): the game stands
// still and the message box waits from the start of its opening to the end of its closing. It
// sets the effects and music volumes and the look sensitivity (stored at once and applied to the
// running game) and the language, and leads back to the main menu.
class PausePanelController : public Singletone<PausePanelController> {
 public:
  // The mixer's exposed parameters the volume sliders drive.
  static constexpr const char* kSfxParameter = "SFXVolume";
  static constexpr const char* kMusicParameter = "MusicVolume";

  // This object's rectangle: scaled to zero until the opening sequence shows it.
  engine::Ref<engine::RectTransform> pausePanel;
  engine::Ref<engine::TimelinePlayer> timelinePlayer;
  std::shared_ptr<engine::TimelineAsset> openPanelAnim, closePanelAnim;
  // Each may be absent.
  engine::Ref<engine::Slider> soundSlider, musicSlider, sensitivitySlider;
  // Authored; their clicks are wired in data to LanguageForward and LanguageBack.
  engine::Ref<engine::Button> languageNext, languagePrev;
  // "MainMenu" and "Continue" under the panel's first child; the HUD's "StaminaBtn".
  engine::Ref<engine::Button> mainMenuBtn, continueBtn, pauseBtn;
  bool inProcess = false;
  bool panelIsActive = false;
  // A volume slider's value to the mixer's value (decibels).
  engine::AnimationCurve volumeValueBySliderValue;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void PauseStart();
  void PauseFinish();
  void ToMainMenu();
  void LanguageForward();
  void LanguageBack();

  // The sliders' value-changed handlers.
  void OnSoundSliderChanged(float value);
  void OnMusicSliderChanged(float value);
  void OnSensitivitySliderChanged(float value);

 private:
  engine::Routine PauseStartCor();
  engine::Routine PauseFinishCor();
  void Play(const std::shared_ptr<engine::TimelineAsset>& anim);
  bool Playing() const;
  void BindButtons();
  void LoadValues();
  // The panel's own captions (the language's name among them) in the current language.
  void TranslateCaptions();
};

}  // namespace game
