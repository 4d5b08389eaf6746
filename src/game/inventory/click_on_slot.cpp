// A tap on an inventory slot takes its item into the player's hand.
#include "game/inventory/inventory_ui_slot.h"

#include "game/player/fps_animator_controller.h"

#include "game/inventory/inventory_for_player.h"

namespace game {

void InventoryUISlot::ClickOnSlot() {
  // Nothing leaves the bar while the player climbs.
  if (FPSAnimatorController* body = FPSAnimatorController::Instance(); body && body->climbing)
    return;
  if (isEmpty || !slotItemScObj) return;
  if (InventoryForPlayer* hands = InventoryForPlayer::Instance())
    hands->TakeItemToHand(slotItemScObj, this);
}

}  // namespace game
