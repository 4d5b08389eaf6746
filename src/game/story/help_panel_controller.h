#pragma once

#include <memory>

#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_player.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "game/framework/singletone.h"

namespace game {

class HintSlot;

// The help panel: the quests under way, one entry each, opened from the HUD's help button.
// While it is opening, open or closing the game stands still and the message box waits.
class HelpPanelController : public Singletone<HelpPanelController> {
 public:
  // Raised each time the panel starts to open; the storyline rewrites every entry then.
  static inline engine::Event<> e_HelpPanelActivated;
  // The hidden entry every quest entry is a copy of.
  static inline engine::Ref<HintSlot> hintSlotTemplate;

  engine::Ref<engine::TimelinePlayer> timelinePlayer;
  std::shared_ptr<engine::TimelineAsset> openPanelAnim, closePanelAnim;
  engine::Ref<engine::Button> continueBtn;
  engine::Ref<engine::Button> helpBtn;
  bool inProcess = false;
  bool panelIsActive = false;

  void OpenPanel();
  void ClosePanel();

  void AwakeInit() override;
  void ResetStaticFields() override;
  void Start() override;

 private:
  engine::Routine OpeningCor();
  engine::Routine ClosingCor();
  void Play(const std::shared_ptr<engine::TimelineAsset>& anim);
  // Shows every fixed caption of the panel (title, buttons) in the current language.
  void TranslateCaptions();
};

}  // namespace game
