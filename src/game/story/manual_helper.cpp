/*
 * Turns events from the inventory, the raycaster and the indoor trigger into tutorial hints that
 * appear once each. Every handler passes its own preference key, hint name and picture to
 * ShowOnce, which checks the key, looks the hint up, hands it to the HUD and marks the key. The
 * component keeps no state of its own; what has been shown lives in the preferences.
 */
#include "game/story/manual_helper.h"

#include "engine/core/log.h"
#include "engine/data/register.h"
#include "engine/prefs/preferences.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/localisation/pop_up_massages.h"
#include "game/player/first_person_raycaster.h"
#include "game/story/massage.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ManualHelper, "ManualHelper") {
  t.Field("interactImg", &ManualHelper::interactImg)
      .Field("useImg", &ManualHelper::useImg)
      .Field("grabImg", &ManualHelper::grabImg)
      .Field("throwImg", &ManualHelper::throwImg)
      .Field("trapSprite", &ManualHelper::trapSprite)
      .Field("interactHelpPopUpName", &ManualHelper::interactHelpPopUpName)
      .Field("useHelpPopUpName", &ManualHelper::useHelpPopUpName)
      .Field("grabHelpPopUpName", &ManualHelper::grabHelpPopUpName)
      .Field("throwHelpPopUpName", &ManualHelper::throwHelpPopUpName)
      .Field("inventoryHelpPopUpName", &ManualHelper::inventoryHelpPopUpName)
      .Field("beDiscreetPopUpName", &ManualHelper::beDiscreetPopUpName)
      .Field("trapPopUpName", &ManualHelper::trapPopUpName)
      .Op("InteractHelp", &ManualHelper::InteractHelp)
      .Op("UseHelp", &ManualHelper::UseHelp)
      .Op("GrabHelp", &ManualHelper::GrabHelp)
      .Op("ThrowHelp", &ManualHelper::ThrowHelp)
      .Op("InventoryHelp", &ManualHelper::InventoryHelp)
      .Op("BeDiscreetHelp", &ManualHelper::BeDiscreetHelp);
}

void ManualHelper::OnEnable() {
  // Something usable in the hand teaches Use; anything in the hand teaches Throw.
  InventoryForPlayer::e_TakeUsableObjToHands.Subscribe(this, &ManualHelper::OnUsableTaken);
  InventoryForPlayer::e_TakeObjToHands.Subscribe(this, &ManualHelper::ThrowHelp);
  FirstPersonRaycaster::InteractiveObjectFinded.Subscribe(this, &ManualHelper::InteractHelp);
  FirstPersonRaycaster::InventoryObjectFinded.Subscribe(this, &ManualHelper::GrabHelp);
  InventoryUISlot::e_AddItemToSlot.Subscribe(this, &ManualHelper::InventoryHelp);
  InventoryUISlot::e_AddItemToSlotWithType.Subscribe(this, &ManualHelper::TrapHelp);
  TriggerReactionController::e_PlayerIndoor.Subscribe(this, &ManualHelper::BeDiscreetHelp);
}

// Mirrors OnEnable line for line; a handler subscribed there needs its counterpart here, or the
// event would keep calling a disabled component.
void ManualHelper::OnDisable() {
  InventoryForPlayer::e_TakeUsableObjToHands.Unsubscribe(this, &ManualHelper::OnUsableTaken);
  InventoryForPlayer::e_TakeObjToHands.Unsubscribe(this, &ManualHelper::ThrowHelp);
  FirstPersonRaycaster::InteractiveObjectFinded.Unsubscribe(this, &ManualHelper::InteractHelp);
  FirstPersonRaycaster::InventoryObjectFinded.Unsubscribe(this, &ManualHelper::GrabHelp);
  InventoryUISlot::e_AddItemToSlot.Unsubscribe(this, &ManualHelper::InventoryHelp);
  InventoryUISlot::e_AddItemToSlotWithType.Unsubscribe(this, &ManualHelper::TrapHelp);
  TriggerReactionController::e_PlayerIndoor.Unsubscribe(this, &ManualHelper::BeDiscreetHelp);
}

void ManualHelper::ShowOnce(const char* key, const std::string& popUpName,
                            const std::shared_ptr<engine::Sprite>& picture) {
  // Only the value 1 silences the hint. This test comes first because the events can repeat often,
  // and later ones should cost no lookup.
  if (engine::Preferences::GetInt(key) == 1) return;
  PopUpMassages* table = PopUpMassages::Instance();
  PopUp* hint = table ? table->GetHintByName(popUpName) : nullptr;
  if (!hint) {
    engine::Debug::Log("ManualHelper: no hint \"" + popUpName + "\" for " + key);
  } else if (CanvasUIController* hud = CanvasUIController::Instance()) {
    // The message copies the hint's text and interval at this moment, so it appears in the
    // language current now.
    hud->ShowMassage(Massage(picture, hint));
  }
  // Reached whether or not a hint was found, so a wrong hint name is logged once and not at every
  // event; after correcting the name, the key must be erased before the hint can appear.
  engine::Preferences::SetInt(key, 1);
}

void ManualHelper::InteractHelp() {
  // The key is what the preferences store; renaming it would make the hint appear again for
  // players who have already seen it.
  ShowOnce("InteractHelp", interactHelpPopUpName, interactImg);
}
void ManualHelper::UseHelp() {
  ShowOnce("UseHelp", useHelpPopUpName, useImg);
}
void ManualHelper::GrabHelp() {
  ShowOnce("GrabHelp", grabHelpPopUpName, grabImg);
}
void ManualHelper::OnUsableTaken(InventoryItemObject*) {
  UseHelp();
}

void ManualHelper::ThrowHelp() {
  ShowOnce("ThrowHelp", throwHelpPopUpName, throwImg);
}
void ManualHelper::InventoryHelp() {
  // With no picture, the message box hides its image and gives that space to the text.
  ShowOnce("InventoryHelp", inventoryHelpPopUpName, nullptr);
}
void ManualHelper::BeDiscreetHelp() {
  ShowOnce("BeDiscreetHelp", beDiscreetPopUpName, nullptr);
}
void ManualHelper::TrapHelp(ItemType itemType) {
  // Tested before ShowOnce so that other items do not use up the key: picking up something else
  // first leaves "TrapHelp" unset, and the first trap still brings its hint.
  if (itemType != ItemType::ElectromagneticTrap) return;
  ShowOnce("TrapHelp", trapPopUpName, trapSprite);
}

}  // namespace game
