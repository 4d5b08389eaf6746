/*
 * Brings the inventory model up with its scene and writes the full save. AwakeInit loads the
 * catalogue, registers the scene's items and installs the save hooks, and a new game then saves
 * itself one frame after Start. WriteFullSave gathers the bar, the loose items and the storyline
 * poses before the file is written.
 */
#include "game/inventory/inventory_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/register.h"
#include "engine/prefs/preferences.h"
#include "game/framework/save_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_ui.h"

namespace game {

ENGINE_REGISTER_COMPONENT(InventorySystem, "InventorySystem") {
  t.Op("GrabItem", &InventorySystem::GrabItem);
}

void InventorySystem::AwakeInit() {
  // Comes first because the restore steps look saved names up in this list.
  itemsList = FindAllItemsInResources();
  if (engine::Preferences::HasKey("IntroComplete")) {
    // A continued game: the saved state is the only source of the authored storyline items.
    RemovePreloadedItems();
    afterStartSaveNeeded = false;
  } else {
    afterStartSaveNeeded = true;
  }
  RegisterSceneItems();
  authoredLooseItems_.clear();
  // A copy taken after registration, so RemoveAuthoredLooseItems can later tell the authored items
  // from those the save brings in.
  if (!afterStartSaveNeeded) authoredLooseItems_ = instantiatedWorldObjects;
  InstallSaveHooks();
}

std::vector<std::shared_ptr<InventoryItemSC>> InventorySystem::FindAllItemsInResources() {
  ItemCatalogue catalogue = LoadItemCatalogue("Items");
  for (const engine::Error& error : catalogue.errors)
    engine::Debug::Log("Item definition left out: " + error.Text());
  // A member of a local is not moved implicitly on return, hence the explicit move.
  return std::move(catalogue.items);
}

std::shared_ptr<InventoryItemSC> InventorySystem::FindItem(std::string_view itemName) const {
  for (const auto& item : itemsList)
    if (item && item->itemName == itemName) return item;
  return nullptr;
}

void InventorySystem::ResetStaticFields() {
  e_ItemAddToInventory.Clear();
}

void InventorySystem::OnEnable() {
  CanvasUIController::e_GrabButtonClick.Subscribe(this, &InventorySystem::GrabItem);
}

void InventorySystem::OnDisable() {
  CanvasUIController::e_GrabButtonClick.Unsubscribe(this, &InventorySystem::GrabItem);
}

void InventorySystem::Start() {
  StartRoutine(AfterStartSave());
}

engine::Routine InventorySystem::AfterStartSave() {
  if (!afterStartSaveNeeded) co_return;
  co_await engine::Wait::NextFrame();
  WriteFullSave();
}

void InventorySystem::WriteFullSave() {
  SaveController* save = SaveController::Instance();
  if (!save) return;
  // Without a bar the inventory part is not handed over, but the world items are still gathered
  // and saved.
  if (InventoryUI* bar = InventoryUI::Instance()) {
    std::vector<InventoryUISlot*> slots;
    for (const auto& slot : bar->inventoryUISlots)
      if (slot) slots.push_back(slot.get());
    save->InventoryDataForSave(slots);
  }
  save->SceneObjectsDataForSave();
  save->StorylineObjectsForSave();
  save->Save();
}

}  // namespace game
