// The inventory bar's adds of world items.
#include "game/inventory/inventory_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/localisation/pop_up_massages.h"
#include "game/story/massage.h"

namespace game {

// A missing hint is logged, while a missing HUD just shows nothing; neither changes the false that
// AddItemToSlot returns.
void InventoryUI::ShowFullInventoryMassage() {
  PopUpMassages* hints = PopUpMassages::Instance();
  PopUp* hint = hints ? hints->GetHintByName("FullInventory") : nullptr;
  if (!hint) {
    engine::Debug::Log("InventoryUI: no hint \"FullInventory\" to show");
    return;
  }
  // Its own show time, and no tie to the hint's show limit: a full bar always says so.
  if (CanvasUIController* hud = CanvasUIController::Instance())
    hud->ShowMassage(Massage(nullptr, hint->displayedText, kFullInventoryShowTime));
}

// A null item or one without a definition is refused silently; only a full bar shows the message.
// FindFreeSlot returns an empty slot or a stack with room, so the slot's own check for a full
// stack does not turn the item away after true is promised.
bool InventoryUI::AddItemToSlot(InventoryItemObject* inventoryItemObj, bool fromLoad) {
  if (!inventoryItemObj || !inventoryItemObj->inventoryItemDefinition) return false;
  InventoryUISlot* slot = FindFreeSlot(*inventoryItemObj->inventoryItemDefinition);
  if (!slot) {
    ShowFullInventoryMassage();
    return false;
  }
  slot->AddItemToSLot(inventoryItemObj, fromLoad);
  return true;
}

// The usable component is looked up only when the definition is both usable and rechargeable. For
// other items AddItem gets null and leaves chargeCount as it was.
void InventoryUISlot::AddItemToSLot(InventoryItemObject* inventoryItemObj, bool fromLoad) {
  if (!inventoryItemObj) return;
  const std::shared_ptr<InventoryItemSC>& definition = inventoryItemObj->inventoryItemDefinition;
  IUsableInventoryItem* usable = nullptr;
  if (definition && definition->usable && definition->rechargeable)
    usable = inventoryItemObj->gameObject().GetComponent<IUsableInventoryItem>();
  AddItem(definition, usable, fromLoad);
}

}  // namespace game
