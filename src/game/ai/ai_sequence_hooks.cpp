/*
 * Passes requests on to the HUD and to components on a given object: take a photo, tell whether an
 * item is an electromagnetic trap, deactivate a trap. When the HUD or component is absent, the
 * request does nothing or answers false.
 */
#include "game/ai/ai_sequence_hooks.h"

#include "engine/core/game_object.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/item_type.h"
#include "game/inventory/lighting_explosion_helper.h"

namespace game {

void AISequenceHooks::MakePhoto() {
  if (CanvasUIController* hud = CanvasUIController::Instance()) hud->MakePhoto();
}

bool AISequenceHooks::IsElectromagneticTrap(engine::GameObject& object) {
  const InventoryItemObject* item = object.GetComponent<InventoryItemObject>();
  // The type lives in the definition, so an item without one counts as no trap.
  return item && item->inventoryItemDefinition &&
         item->inventoryItemDefinition->itemType == ItemType::ElectromagneticTrap;
}

void AISequenceHooks::TrapDeactivator(engine::GameObject& trap) {
  if (LightingExplosionHelper* helper = trap.GetComponent<LightingExplosionHelper>())
    helper->TrapDeactivator();
}

}  // namespace game
