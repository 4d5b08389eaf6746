// A tap on an inventory slot takes its item into the player's hand.
#include "game/inventory/inventory_ui_slot.h"

#include "game/player/fps_animator_controller.h"

#if __has_include("game/inventory/inventory_for_player.h")
#include "game/inventory/inventory_for_player.h"
#endif

namespace game {

void InventoryUISlot::ClickOnSlot() {
  // Nothing leaves the bar while the player climbs.
  if (FPSAnimatorController* body = FPSAnimatorController::Instance(); body && body->climbing)
    return;
  if (isEmpty || !slotItemScObj) return;
#if __has_include("game/inventory/inventory_for_player.h")
  if (InventoryForPlayer* hands = InventoryForPlayer::Instance())
    hands->TakeItemToHand(slotItemScObj, this);
#endif
  // Without the player's hands in this program a tap has nothing to hand the item to.
}

}  // namespace game
