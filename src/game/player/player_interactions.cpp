/*
 * Routes the HUD's button events to what the player can act on. Interact asks the raycaster for
 * its current target, while Use, Shoot and Reload share one handler that asks the inventory for
 * the held item. Neither is cached here, so a press acts on whatever is targeted or held at that
 * moment.
 */
#include "game/player/player_interactions.h"

#include "engine/data/register.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/player/first_person_raycaster.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayerInteractions, "PlayerInteractions") {
  t.Op("UseInteractiveObject", &PlayerInteractions::UseInteractiveObject)
      .Op("UseInventoryUsableObject", &PlayerInteractions::UseInventoryUsableObject);
}

// Presses are handled only while the component is enabled. Each pair of event and handler added
// here has its match in OnDisable, so a new button needs an entry in both.
void PlayerInteractions::OnEnable() {
  CanvasUIController::e_InteractButtonClick.Subscribe(this,
                                                      &PlayerInteractions::UseInteractiveObject);
  CanvasUIController::e_UseButtonClick.Subscribe(this,
                                                 &PlayerInteractions::UseInventoryUsableObject);
  CanvasUIController::e_ShootButtonClick.Subscribe(this,
                                                   &PlayerInteractions::UseInventoryUsableObject);
  CanvasUIController::e_ReloadButtonClick.Subscribe(this,
                                                    &PlayerInteractions::UseInventoryUsableObject);
}

// The events are static and can outlive this component, so every subscription is taken back here.
void PlayerInteractions::OnDisable() {
  CanvasUIController::e_InteractButtonClick.Unsubscribe(this,
                                                        &PlayerInteractions::UseInteractiveObject);
  CanvasUIController::e_UseButtonClick.Unsubscribe(this,
                                                   &PlayerInteractions::UseInventoryUsableObject);
  CanvasUIController::e_ShootButtonClick.Unsubscribe(this,
                                                     &PlayerInteractions::UseInventoryUsableObject);
  CanvasUIController::e_ReloadButtonClick.Unsubscribe(
      this, &PlayerInteractions::UseInventoryUsableObject);
}

void PlayerInteractions::UseInteractiveObject() {
  FirstPersonRaycaster* ray = FirstPersonRaycaster::Instance();
  if (!ray) return;
  if (IInteractiveObject* target = ray->interactiveObject()) target->Use();
}

// Use, Shoot and Reload all act through the held item's own action; with
// nothing usable in the hand a press does nothing.
void PlayerInteractions::UseInventoryUsableObject() {
  InventoryForPlayer* hands = InventoryForPlayer::Instance();
  // A missing inventory and empty hands both come out as null, so one test covers both.
  InventoryItemObject* held = hands ? hands->GetCurrentInvItemObj() : nullptr;
  if (!held) return;
  // An item can be held without having a usable action; the press is then dropped.
  if (IUsableInventoryItem* usable = held->usableInventoryItem()) usable->Use();
}

}  // namespace game
