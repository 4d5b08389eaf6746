/*
 * Holds one slot's contents and keeps its picture and counter in step with them. AddItem and
 * RemoveItemFromSlot are the two whole operations: they change definition, count and the empty
 * flag in a fixed order through the smaller setters, then raise the shared events. The setters
 * alone leave isEmpty untouched and raise nothing. The events are static, so subscribers hear of a
 * change in whichever slot it happens, and they are emptied when a scene unloads.
 */
#include "game/inventory/inventory_ui_slot.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/inventory_item_sc.h"

namespace game {

ENGINE_REGISTER_COMPONENT(InventoryUISlot, "InventoryUISlot") {
  t.Field("slotImage", &InventoryUISlot::slotImage)
      .Field("itemCounter", &InventoryUISlot::itemCounter)
      .Op("ClickOnSlot", &InventoryUISlot::ClickOnSlot)
      .Op("RemoveItemFromSlot", &InventoryUISlot::RemoveItemFromSlot);
}

namespace {
// One subscription to the unload notification clears the shared events, whichever slots are
// left by then; every slot's Awake renews it.
const int kUnloadKey = 0;
}  // namespace

void InventoryUISlot::ClearStaticEvents() {
  e_RemoveItemFromSlot.Clear();
  e_AddItemToSlot.Clear();
  e_AddItemToSlotWithType.Clear();
}

void InventoryUISlot::Awake() {
  if (!slotImage)
    if (engine::Transform* child = transform().Find("ItemSprite"))
      slotImage = child->gameObject().GetComponent<engine::Image>();
  if (!itemCounter)
    if (engine::Transform* child = transform().Find("SlotCount"))
      itemCounter = child->gameObject().GetComponent<engine::Text>();
  // Bound here rather than in the data, so no slot of any bar can forget it.
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.AddListener(*this, [this] { ClickOnSlot(); });
  auto& unloaded = engine::SceneManager::sceneUnloaded();
  // The address of kUnloadKey identifies the subscription, not its value. Dropping the old one
  // first leaves a single handler however many slots wake.
  unloaded.Unsubscribe(&kUnloadKey);
  unloaded.Subscribe(&kUnloadKey, [](engine::Scene) {
    ClearStaticEvents();
    engine::SceneManager::sceneUnloaded().Unsubscribe(&kUnloadKey);
  });
  // An empty slot shows nothing.
  if (!slotItemScObj) ClearSlotSprite();
  SetSlotCounter(itemCount);
}

// The picture is set only while the count is still 0, so a caller adding an item must set the
// definition before raising the count.
void InventoryUISlot::SetItemScObj(std::shared_ptr<InventoryItemSC> value) {
  slotItemScObj = std::move(value);
  if (!slotItemScObj) {
    ClearSlotSprite();
  } else if (itemCount == 0) {
    SetSlotSprite(slotItemScObj->uiSprite);
  }
}

void InventoryUISlot::IncreaseItemCount(std::int32_t value) {
  itemCount += value;
  if (slotItemScObj && slotItemScObj->collectable) {
    // With maxCountInSlot 5, adding 1 to a count of 4 gives 5 and marks the stack full; a larger
    // step is cut back to 5. Taking 1 off then gives 4 and clears the flag below. Items that are
    // not collectable have no cap.
    if (itemCount >= slotItemScObj->maxCountInSlot) {
      stackIsFull = true;
      itemCount = slotItemScObj->maxCountInSlot;
      SetSlotCounter(itemCount);
      return;
    }
    stackIsFull = false;
  }
  SetSlotCounter(itemCount);
}

void InventoryUISlot::SetSlotCounter(std::int32_t numbers) {
  if (!itemCounter) return;
  // During the first add isEmpty is still true here, which makes no difference because a count of
  // 1 shows no number.
  const bool shows = slotItemScObj && !isEmpty && slotItemScObj->collectable && numbers >= 2;
  itemCounter->text = shows ? std::to_string(numbers) : std::string();
}

void InventoryUISlot::SetSlotSprite(const std::shared_ptr<engine::Sprite>& sprite) {
  if (!slotImage) return;
  slotImage->sprite = sprite;
  slotImage->enabled(true);
}

void InventoryUISlot::ClearSlotSprite() {
  if (!slotImage) return;
  slotImage->sprite.reset();
  slotImage->enabled(false);
}

void InventoryUISlot::ResetItemCount() {
  itemCount = 0;
  if (itemCounter) itemCounter->text.clear();
  stackIsFull = false;
}

void InventoryUISlot::AddItem(const std::shared_ptr<InventoryItemSC>& definition,
                              IUsableInventoryItem* usable, bool fromLoad) {
  // A full stack or a missing definition leaves the slot unchanged and raises no event.
  if (stackIsFull || !definition) return;
  SetItemScObj(definition);
  if (definition->usable && definition->rechargeable && usable)
    chargeCount = usable->GetCurrentLoadCount();
  IncreaseItemCount(1);
  isEmpty = false;
  // Raised last, so subscribers find the slot already updated. Loading stays silent, or every
  // restored item would trigger a save of a half-filled bar.
  if (!fromLoad) {
    e_AddItemToSlot.Raise();
    e_AddItemToSlotWithType.Raise(definition->itemType);
  }
}

void InventoryUISlot::RemoveItemFromSlot() {
  if (isEmpty) return;
  bool becomesEmpty = true;
  if (slotItemScObj && slotItemScObj->collectable) {
    IncreaseItemCount(-1);
    // A stack of 2 drops to 1 and keeps its definition; from 1 it drops to 0 and the slot is
    // emptied. An item that is not collectable empties it at once.
    becomesEmpty = itemCount <= 0;
  }
  if (becomesEmpty) {
    ResetItemCount();
    SetItemScObj(nullptr);
    isEmpty = true;
  }
  chargeCount = 0;
  e_RemoveItemFromSlot.Raise();
}

}  // namespace game
