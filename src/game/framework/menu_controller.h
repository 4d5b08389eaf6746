#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/framework/singletone.h"
#include "game/localisation/localization_for_text_editor.h"

namespace game {

// The main menu: New Game, Continue and Quit, the first-run language, the menu
// texts in the current language, the settings panel's animations, and the
// game scene loaded in the background behind the loading animation.
class MenuController : public Singletone<MenuController> {
 public:
  engine::Ref<engine::TimelinePlayer> timelinePlayer;
  std::shared_ptr<engine::TimelineAsset> openSettingsAnim, closeSettingsAnim, openLoadingAnim;
  // A game scene that cannot be loaded brings the buttons back (closeLoadingAnim) and says
  // so on the menu, in the menu's language, with the menu table's hint loadFailedPopUpName.
  std::shared_ptr<engine::TimelineAsset> closeLoadingAnim;
  engine::Ref<engine::Text> loadFailedText;
  std::string loadFailedPopUpName;
  engine::Ref<engine::Button> newGameBtn, continueBtn, quitBtn;
  engine::Ref<engine::Image> loadingProgress;
  std::vector<engine::Ref<LocalizationForTextEditor>> translatedTexts;
  engine::Ref<engine::AudioSource> audioSource;

  void SettingsOpen();
  void SettingsClose();
  void NewGameClick();
  void ContinueClick();
  void CheckContinueBtn();
  void ChangeMenuLanguage();

  // The share of the bar for a background load's progress (0.9 is a full bar).
  static float ProgressFill(float loadProgress);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CheckSystemLanguage();
  void PlayTimeline(const std::shared_ptr<engine::TimelineAsset>& asset);
  engine::Routine LoadingProcess();
  void ShowLoadFailed(bool shown);
  engine::RoutineHandle loading_;
};

}  // namespace game
