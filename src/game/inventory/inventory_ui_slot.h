#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/inventory/item_type.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class InventoryItemObject;
class IUsableInventoryItem;
struct InventoryItemSC;

// One slot of the inventory bar, and the inventory's model: what the player owns is what the
// slots hold. A slot is empty, a single non-collectable item, or a stack of collectables of one
// ItemType (up to the definition's maxCountInSlot).
class InventoryUISlot : public engine::Component {
 public:
  // Shared by every slot; emptied when a scene unloads.
  static inline engine::Event<> e_RemoveItemFromSlot;  // after every removal
  static inline engine::Event<> e_AddItemToSlot;       // after an add, except while loading
  static inline engine::Event<ItemType> e_AddItemToSlotWithType;  // right after e_AddItemToSlot

  bool isEmpty = true;
  bool stackIsFull = false;
  engine::Ref<engine::Image> slotImage;   // the child "ItemSprite"
  engine::Ref<engine::Text> itemCounter;  // the child "SlotCount"
  std::shared_ptr<InventoryItemSC> slotItemScObj;
  std::int32_t itemCount = 0;
  std::int32_t chargeCount = 0;

  void Awake() override;

  const std::shared_ptr<InventoryItemSC>& GetInventoryItemSC() const { return slotItemScObj; }
  // Sets the definition; none hides the picture, and the first item of an empty slot shows its
  // picture (a stack keeps the picture of its first item).
  void SetItemScObj(std::shared_ptr<InventoryItemSC> value);
  // Adds `value` (may be negative) to the count, with the stack rules.
  void IncreaseItemCount(std::int32_t value);
  std::int32_t GetItemCount() const { return itemCount; }
  // The counter shows `numbers` only on a collectable stack of 2 or more.
  void SetSlotCounter(std::int32_t numbers);
  void SetSlotSprite(const std::shared_ptr<engine::Sprite>& sprite);
  void ClearSlotSprite();
  void ResetItemCount();

  // Adds one item, a world object of the definition (its usable component gives the charge).
  void AddItemToSLot(InventoryItemObject* inventoryItemObj, bool fromLoad = false);
  // The same add from a definition and the charge of the item (what AddItemToSLot reads off
  // the object); `usable` is the item's usable component, or none.
  void AddItem(const std::shared_ptr<InventoryItemSC>& definition, IUsableInventoryItem* usable,
               bool fromLoad);
  void RemoveItemFromSlot();

  // The slot's button: takes the item into the player's hand.
  void ClickOnSlot();

  // Empties the three shared events (scene unload).
  static void ClearStaticEvents();
};

}  // namespace game
