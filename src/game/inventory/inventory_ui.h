#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "game/framework/singletone.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/inventory/item_type.h"

namespace game {

class InventoryItemObject;
struct InventoryItemSC;

// The inventory bar: the slots in bar order, finding a slot for a new item, money, and saving
// the inventory whenever a slot gains or loses an item. How many slots there are is what the
// bar's prefab authors under it.
class InventoryUI : public Singletone<InventoryUI> {
 public:
  // The slots in bar order: by the length of their object names, then by name, so "Slot2"
  // comes before "Slot10".
  std::vector<engine::Ref<InventoryUISlot>> inventoryUISlots;

  void AwakeInit() override;
  void OnEnable() override;
  void OnDisable() override;

  // Stores the item in a slot (stacking like items); false, with the "FullInventory" message,
  // when there is no room.
  bool AddItemToSlot(InventoryItemObject* inventoryItemObj, bool fromLoad = false);
  InventoryUISlot* FindFreeSlot(const InventoryItemSC& definition) const;
  // The count of the first slot holding Money; 0 without one.
  std::int32_t GetMoney() const;
  // Takes `count` from the first Money slot (fewer when it holds fewer).
  void SpendMoney(std::int32_t count);
  InventoryUISlot* GetItemByType(ItemType type) const;
  // Player and inventory branches, then the file.
  void SaveInventory();

  static constexpr float kFullInventoryShowTime = 3;
  // Shows the "FullInventory" message for 3 seconds.
  void ShowFullInventoryMassage();

  // Orders slot objects' names the bar's way (length, then text).
  static bool SlotNameBefore(const std::string& a, const std::string& b);
};

}  // namespace game
