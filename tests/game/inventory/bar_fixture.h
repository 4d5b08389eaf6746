#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_ui.h"
#include "game/inventory/inventory_ui_slot.h"
#include "support/ui_world.h"

namespace game {

// A usable component's charge, as the slots read it.
struct TestCharge : IUsableInventoryItem {
  std::int32_t max = 10, current = 0;
  void Use() override {}
  void InitFields(InventoryItemObject*, const std::shared_ptr<InventoryItemSC>&) override {}
  void SetCharge(std::int32_t value) override { current = value; }
  std::int32_t GetMaxLoadCount() const override { return max; }
  std::int32_t GetCurrentLoadCount() const override { return current; }
};

// A definition made in code, with a picture of its own to tell stacks apart.
inline std::shared_ptr<InventoryItemSC> MakeItem(const std::string& name, ItemType type,
                                                 bool collectable, std::int32_t maxCount = 1,
                                                 bool rechargeable = false) {
  auto item = std::make_shared<InventoryItemSC>();
  item->itemName = name;
  item->itemType = type;
  item->isInventory = true;
  item->collectable = collectable;
  item->maxCountInSlot = maxCount;
  item->usable = rechargeable;
  item->rechargeable = rechargeable;
  item->uiSprite = std::make_shared<engine::Sprite>();
  return item;
}

// An inventory bar built in code: "Bar" with the slots named `names` (in that order in the
// hierarchy), each with its "ItemSprite" picture and "SlotCount" counter.
class BarTest : public testing_support::UiTest {
 protected:
  void BuildBar(const std::vector<std::string>& names) {
    engine::GameObject* canvas = MakeCanvas("HUD");
    engine::GameObject* bar = Element("Bar", canvas, 0, 0, 800, 100);
    for (const std::string& name : names) {
      engine::GameObject* slot = Element(name, bar, 0, 0, 100, 100);
      ImageAt("ItemSprite", slot, 0, 0, 100, 100);
      Element("SlotCount", slot, 0, 0, 100, 30)->AddComponent<engine::Text>();
      slot->AddComponent<InventoryUISlot>();
    }
    ui = bar->AddComponent<InventoryUI>();
  }
  // Takes every object of the world away, for the next case of a table.
  void ClearWorld() {
    std::vector<engine::Ref<engine::GameObject>> all;
    for (engine::GameObject* go : engine::AllGameObjects()) all.emplace_back(go);
    for (auto& go : all)
      if (go && !go->transform().parent()) engine::DestroyImmediate(go.get());
  }
  InventoryUISlot& Slot(std::size_t i) { return *ui->inventoryUISlots.at(i); }
  std::string Counter(std::size_t i) { return Slot(i).itemCounter->text; }
  bool PictureShown(std::size_t i) { return Slot(i).slotImage->enabled(); }
  void Add(const std::shared_ptr<InventoryItemSC>& item, IUsableInventoryItem* usable = nullptr,
           bool fromLoad = false) {
    InventoryUISlot* slot = ui->FindFreeSlot(*item);
    ASSERT_NE(slot, nullptr) << item->itemName;
    slot->AddItem(item, usable, fromLoad);
  }
  InventoryUI* ui = nullptr;
};

}  // namespace game
