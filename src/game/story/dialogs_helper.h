#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_event.h"
#include "game/audio/func_n_source.h"
#include "game/player/i_interactive_object.h"
#include "game/story/massage.h"

namespace game {

struct InventoryItemSC;

// A character or thing the player talks to with Interact. It speaks its quest dialog
// while its quest is under way, else its default dialog, one line after another in the
// HUD's message box; the player stands still meanwhile. After a quest dialog it may start
// and finish quests and open the shop.
class DialogsHelper : public engine::Component, public IInteractiveObject {
 public:
  std::string charName;  // the hint that holds the partner's name
  std::string questNameForDialog;
  std::vector<std::string> dialogPopUpNames;         // the quest dialog's lines
  std::vector<std::string> defaultDialogPopUpNames;  // the default dialog's lines
  std::vector<Massage> dialogMassages, defaulMassages;
  std::string questNameForStartAfterDialog, questNameForFinishAfterDialog;
  engine::UiEvent<> questStartEvent;  // raised after a quest dialog
  bool withShop = false;
  std::vector<std::shared_ptr<InventoryItemSC>> goodsList;  // the shop's goods
  std::shared_ptr<engine::AudioClip> dialogClip;            // looped while the dialog runs
  bool dialogInProcess = false;
  bool nameCanShow = true;

  static inline bool inTalk = false;  // some partner is in dialog

  static constexpr float kNameRest = 90;       // seconds before the name shows again
  static constexpr float kNameShowTime = 1;    // how long the name shows
  static constexpr float kMaxDialogWait = 90;  // the player is never held longer
  static constexpr float kVoiceHeight = 1.6f;  // the voice comes from the head

  void UpdateDialogList();
  void Use() override;
  void NameCanShowEnabler();
  // The reaction to the interaction ray finding an interactive object.
  void ShowName();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine DialogCor(bool questDialog);
  // One Massage per line name; a missing hint or a line without text in this language is
  // left out.
  std::vector<Massage> BuildLines(const std::vector<std::string>& names) const;
  void OpenShop() const;

  std::optional<FuncNSource> voice_;
};

}  // namespace game
