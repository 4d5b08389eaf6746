/*
 * Spends a held drink: Use restores stamina, plays the sound, empties the hands and saves the
 * inventory, in that order. InitFields supplies the item whose position the sound comes from;
 * without one, the component's own position serves. A step whose singleton is absent is skipped
 * and the rest still run.
 */
#include "game/player/stamina_restore_helper.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "game/audio/audio_controller.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_ui.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(StaminaRestoreHelper, "StaminaRestoreHelper") {
  t.Field("restoreSound", &StaminaRestoreHelper::restoreSound)
      .Op("Use", &StaminaRestoreHelper::Use);
}

void StaminaRestoreHelper::InitFields(InventoryItemObject* inventoryItemObject,
                                      const std::shared_ptr<InventoryItemSC>& inventoryItemSC) {
  itemObject = inventoryItemObject;
  inventoryItem = inventoryItemSC;
}

void StaminaRestoreHelper::Use() {
  if (FPSAnimatorController* body = FPSAnimatorController::Instance())
    body->RestoreStamina(maxLoadCount);
  // Read before the hands are emptied below, while the item is still held.
  engine::Vector3 where = itemObject ? itemObject->transform().position() : transform().position();
  if (restoreSound)
    if (AudioController* audio = AudioController::Instance())
      audio->PlaySoundAtPosition(where, restoreSound, MixerGroup::SFX, 1.0f);
  // Drunk: the drink leaves the hand (and its slot, when it came from one).
  if (InventoryForPlayer* hands = InventoryForPlayer::Instance()) hands->RemoveObjInHands();
  // Follows the removal so that the drink is already gone from what gets saved.
  if (InventoryUI* bar = InventoryUI::Instance()) bar->SaveInventory();
}

}  // namespace game
