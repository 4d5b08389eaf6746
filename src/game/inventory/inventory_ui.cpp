/*
 * Keeps the bar's ordered list of slots and answers questions about it: where a new item goes, how
 * much money there is, what gets saved. AwakeInit gathers and sorts the slots, and the searches
 * then walk that list from the front, so bar order decides which of several matching slots wins.
 * While the component is enabled, the slots' shared add and remove events lead to SaveInventory,
 * so a slot change that raises them needs no save call of its own.
 */
#include "game/inventory/inventory_ui.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "game/framework/save_controller.h"
#include "game/inventory/inventory_item_sc.h"

namespace game {

ENGINE_REGISTER_COMPONENT(InventoryUI, "InventoryUI") {
  t.Op("SaveInventory", &InventoryUI::SaveInventory);
}

namespace {

// Active in the bar's tree: the object and every parent up to the bar switched on. Asked of the
// flags themselves, so it holds while the scene is still waking.
bool ActiveUnder(const engine::GameObject& object, const engine::Transform& bar) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
    if (!t->gameObject().activeSelf()) return false;
    if (t == &bar) return true;
  }
  return false;
}

std::vector<InventoryUISlot*> LiveSlots(const std::vector<engine::Ref<InventoryUISlot>>& slots) {
  std::vector<InventoryUISlot*> out;
  for (const auto& slot : slots)
    if (slot) out.push_back(slot.get());
  return out;
}

}  // namespace

// Length stands in for the number only while names share a prefix and have no leading zeros:
// "Slot2" (5 characters) sorts before "Slot01" (6).
bool InventoryUI::SlotNameBefore(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void InventoryUI::AwakeInit() {
  // Cleared first, so a second run does not list the slots twice.
  inventoryUISlots.clear();
  std::vector<InventoryUISlot*> found;
  for (InventoryUISlot* slot : gameObject().GetComponentsInChildren<InventoryUISlot>(true))
    if (ActiveUnder(slot->gameObject(), transform())) found.push_back(slot);
  std::stable_sort(found.begin(), found.end(), [](InventoryUISlot* a, InventoryUISlot* b) {
    return SlotNameBefore(a->gameObject().name(), b->gameObject().name());
  });
  for (InventoryUISlot* slot : found) inventoryUISlots.emplace_back(slot);
}

void InventoryUI::OnEnable() {
  InventoryUISlot::e_AddItemToSlot.Subscribe(this, &InventoryUI::SaveInventory);
  InventoryUISlot::e_RemoveItemFromSlot.Subscribe(this, &InventoryUI::SaveInventory);
}

void InventoryUI::OnDisable() {
  InventoryUISlot::e_AddItemToSlot.Unsubscribe(this, &InventoryUI::SaveInventory);
  InventoryUISlot::e_RemoveItemFromSlot.Unsubscribe(this, &InventoryUI::SaveInventory);
}

// Null means no room. A collectable tries a part-filled stack of its type before an empty slot;
// anything else goes straight to the first empty one.
InventoryUISlot* InventoryUI::FindFreeSlot(const InventoryItemSC& definition) const {
  auto firstEmpty = [&]() -> InventoryUISlot* {
    for (const auto& slot : inventoryUISlots)
      if (slot && slot->isEmpty) return slot.get();
    return nullptr;
  };
  if (!definition.collectable) return firstEmpty();
  // The type decides, not the definition: two definitions of one type share a stack.
  // When every stack of the type is full, a fresh slot takes the item.
  for (const auto& slot : inventoryUISlots) {
    if (!slot || slot->isEmpty || !slot->slotItemScObj) continue;
    if (slot->slotItemScObj->itemType == definition.itemType && !slot->stackIsFull)
      return slot.get();
  }
  return firstEmpty();
}

std::int32_t InventoryUI::GetMoney() const {
  InventoryUISlot* slot = GetItemByType(ItemType::Money);
  return slot ? slot->itemCount : 0;
}

void InventoryUI::SpendMoney(std::int32_t count) {
  InventoryUISlot* slot = GetItemByType(ItemType::Money);
  if (!slot) return;
  // Each removal raises the shared remove event, and so a save, before the loop goes on. A
  // subscriber may destroy the slot meanwhile, so the Ref is tested on every turn instead of
  // trusting the raw pointer.
  engine::Ref<InventoryUISlot> alive(slot);
  for (std::int32_t i = 0; i < count && alive; ++i)
    if (alive->itemCount > 0) alive->RemoveItemFromSlot();
}

InventoryUISlot* InventoryUI::GetItemByType(ItemType type) const {
  for (const auto& slot : inventoryUISlots)
    if (slot && !slot->isEmpty && slot->slotItemScObj && slot->slotItemScObj->itemType == type)
      return slot.get();
  return nullptr;
}

void InventoryUI::SaveInventory() {
  SaveController* save = SaveController::Instance();
  if (!save) return;
  // The player and inventory data must be handed over before Save, which would otherwise write the
  // previous state.
  save->SaveDataForPlayerSave();
  save->InventoryDataForSave(LiveSlots(inventoryUISlots));
  save->Save();
}

}  // namespace game
