/*
 * Moves one item at a time through the player's hand and keeps its slot, the world and the
 * listeners informed. An item enters as a fresh copy from a slot or as the world object itself,
 * and both ways meet in PlaceInHand. It leaves by being destroyed (put back or consumed) or by
 * being thrown into the world. The slot reference tells the two origins apart and decides whether
 * the bar loses an item and where the charge is written. The free flag, the held object and that
 * slot have to change together.
 */
#include "game/inventory/inventory_for_player.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/prefab.h"
#include "engine/data/register.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_system.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/player/first_person_raycaster.h"

namespace game {

ENGINE_REGISTER_COMPONENT(InventoryForPlayer, "InventoryForPlayer") {
  t.Field("inventoryItemPlaceRH", &InventoryForPlayer::inventoryItemPlaceRH)
      .Op("ReturnItemToInventory", &InventoryForPlayer::ReturnItemToInventory)
      .Op("ThrowObjInHands", &InventoryForPlayer::ThrowObjInHands)
      .Op("StartThrowForceProcess", &InventoryForPlayer::StartThrowForceProcess)
      .Op("UseRechargableObj", &InventoryForPlayer::UseRechargableObj)
      .Op("RemoveObjInHands", &InventoryForPlayer::RemoveObjInHands)
      .Op("CheckUseButton", &InventoryForPlayer::CheckUseButton);
}

namespace {

constexpr const char* kHandAnchorName = "InventoryItemPlaceRH";

// The way the player looks: the view ray's start, else the hand's own forward.
engine::Vector3 ViewDirection(const engine::Transform& fallback) {
  if (FirstPersonRaycaster* ray = FirstPersonRaycaster::Instance())
    if (engine::Transform* eyes = ray->GetStartPointOfRaycast()) return eyes->forward();
  return fallback.forward();
}

}  // namespace

void InventoryForPlayer::AwakeInit() {
  handsIsFree = true;
}

// The events are static, so subscriptions would otherwise outlast the hand that raises them.
void InventoryForPlayer::ResetStaticFields() {
  e_TakeUsableObjToHands.Clear();
  e_TakeObjToHands.Clear();
  e_ThrowObjFromHands.Clear();
}

void InventoryForPlayer::Start() {
  handsIsFree = true;
  FindHandAnchor();
}

void InventoryForPlayer::OnEnable() {
  CanvasUIController::e_ThrowButtonPress.Subscribe(this,
                                                   &InventoryForPlayer::StartThrowForceProcess);
  FirstPersonRaycaster::InventoryObjectLost.Subscribe(this, &InventoryForPlayer::CheckUseButton);
}

void InventoryForPlayer::OnDisable() {
  CanvasUIController::e_ThrowButtonPress.Unsubscribe(this,
                                                     &InventoryForPlayer::StartThrowForceProcess);
  FirstPersonRaycaster::InventoryObjectLost.Unsubscribe(this, &InventoryForPlayer::CheckUseButton);
}

// Searches the scene only while the reference is empty. It can still return null, and PlaceInHand
// then leaves the item without a parent.
engine::Transform* InventoryForPlayer::FindHandAnchor() {
  if (!inventoryItemPlaceRH)
    if (engine::GameObject* anchor = engine::GameObject::Find(kHandAnchorName))
      inventoryItemPlaceRH = &anchor->transform();
  if (!inventoryItemPlaceRH)
    engine::Debug::Log("InventoryForPlayer: no \"InventoryItemPlaceRH\" in the scene");
  return inventoryItemPlaceRH.get();
}

std::shared_ptr<InventoryItemSC> InventoryForPlayer::GetCurrentInvItem() const {
  InventoryItemObject* item = GetCurrentInvItemObj();
  return item ? item->inventoryItemDefinition : nullptr;
}

InventoryItemObject* InventoryForPlayer::GetCurrentInvItemObj() const {
  return objInHands ? objInHands->GetComponent<InventoryItemObject>() : nullptr;
}

// Does not look at what the hand held before, so callers empty it first. It raises no event
// either; callers do that once the slot reference is settled.
void InventoryForPlayer::PlaceInHand(InventoryItemObject& item) {
  engine::Transform& t = item.transform();
  t.SetParent(inventoryItemPlaceRH ? inventoryItemPlaceRH.get() : FindHandAnchor(), false);
  if (const auto& def = item.inventoryItemDefinition) {
    t.localPosition(def->localPositionInHands);
    t.localEulerAngles(def->localEulerAngles);
  }
  objInHands = &item.gameObject();
  if (engine::Rigidbody* body = item.rigidBody.get()) {
    // At rest in the hand: a throw starts from the hand's stillness, not from
    // whatever the item was doing on the floor.
    body->velocity({0, 0, 0});
    body->angularVelocity({0, 0, 0});
    // The body stops simulating and colliding while it hangs from the hand. ThrowObj undoes both
    // settings.
    body->isKinematic = true;
    body->detectCollisions = false;
  }
  handsIsFree = false;
  item.DisableOutline();
}

// Also works when the object has already vanished, and then only frees the hand. The slot
// reference and the event are left to the caller.
void InventoryForPlayer::DropHeldObject() {
  if (engine::GameObject* held = objInHands.get()) {
    // Gone from the hand this frame, not only at the frame's end.
    held->SetActive(false);
    engine::Destroy(held);
  }
  objInHands.reset();
  handsIsFree = true;
}

void InventoryForPlayer::TakeItemToHand(const std::shared_ptr<InventoryItemSC>& item,
                                        InventoryUISlot* currentSlot, int /*chargeCount*/) {
  if (!item || !currentSlot) return;
  // Empties the hand before the new item comes. With an item from slot A held, a tap on A puts it
  // back and ends here, while a tap on B puts it back and goes on to take B's item. An item from
  // the world, or one that may not be stored, is dropped with a small throw. Each branch frees the
  // hand, which ends the loop.
  while (!handsIsFree) {
    if (!objInHands) {  // the held object was taken away under the hand
      DropHeldObject();
      break;
    }
    std::shared_ptr<InventoryItemSC> held = GetCurrentInvItem();
    if (held && held->isInventory) {
      if (currentObjInHandsdFromThisSlot == currentSlot) return ReturnItemToInventory(false);
      if (currentObjInHandsdFromThisSlot) {
        ReturnItemToInventory(false);
        continue;
      }
    }
    ThrowObjInHands(kSmallThrowForce);
  }
  if (!item->itemWorldObject) {
    engine::Debug::Log("InventoryForPlayer: \"" + item->itemName + "\" has no world object");
    return;
  }
  currentObjInHandsdFromThisSlot = currentSlot;
  engine::GameObject* copy = engine::Instantiate(*item->itemWorldObject);
  InventoryItemObject* itemObj = copy ? copy->GetComponent<InventoryItemObject>() : nullptr;
  if (!itemObj) {
    if (copy) engine::Destroy(copy);
    // The hand stayed empty, so it must not keep pointing at a slot.
    currentObjInHandsdFromThisSlot.reset();
    engine::Debug::Log("InventoryForPlayer: the world object of \"" + item->itemName +
                       "\" is no item");
    return;
  }
  if (item->usable) {
    itemObj->InitUsableComponent();
    // A fresh copy carries the template's charge; the real count was kept in the slot while the
    // item was stored.
    if (item->rechargeable)
      if (IUsableInventoryItem* usable = itemObj->usableInventoryItem())
        usable->SetCharge(currentSlot->chargeCount);
  }
  PlaceInHand(*itemObj);
  // Raised after PlaceInHand, so listeners already find the item in the hand.
  if (item->usable) e_TakeUsableObjToHands.Raise(itemObj);
  e_TakeObjToHands.Raise();
}

// A full hand ignores the call; ReplaceItem is the way to swap. Clearing the slot marks the item
// as one from the world, so throwing or consuming it leaves the bar alone.
void InventoryForPlayer::PickUpItem(InventoryItemObject* itemObj) {
  if (!handsIsFree || !itemObj) return;
  PlaceInHand(*itemObj);
  currentObjInHandsdFromThisSlot.reset();
  if (itemObj->inventoryItemDefinition && itemObj->inventoryItemDefinition->usable)
    e_TakeUsableObjToHands.Raise(itemObj);
  e_TakeObjToHands.Raise();
}

// With an empty hand nothing happens, not even the pickup. A null item just empties the hand.
void InventoryForPlayer::ReplaceItem(InventoryItemObject* itemObj) {
  if (!objInHands) return;
  std::shared_ptr<InventoryItemSC> held = GetCurrentInvItem();
  if (held && held->isInventory && currentObjInHandsdFromThisSlot)
    ReturnItemToInventory(false);
  else
    ThrowObjInHands(kSmallThrowForce);
  if (itemObj) PickUpItem(itemObj);
}

void InventoryForPlayer::ReturnItemToInventory(bool withRemove) {
  InventoryUISlot* slot = currentObjInHandsdFromThisSlot.get();
  if (!slot) return ThrowObjInHands(kSmallThrowForce);
  InventoryItemObject* held = GetCurrentInvItemObj();
  const std::shared_ptr<InventoryItemSC>& def = slot->slotItemScObj;
  // The charge must be copied out before the held object is destroyed below. The definition is a
  // reference into the slot, so it is read before RemoveItemFromSlot.
  if (held && def && def->usable) {
    held->InitUsableComponent();
    if (def->rechargeable)
      if (IUsableInventoryItem* usable = held->usableInventoryItem())
        slot->chargeCount = usable->GetCurrentLoadCount();
  }
  if (withRemove) slot->RemoveItemFromSlot();
  currentObjInHandsdFromThisSlot.reset();
  DropHeldObject();
  e_ThrowObjFromHands.Raise();
}

void InventoryForPlayer::ThrowObjInHands(float force) {
  if (handsIsFree || !objInHands) return;
  bool fromSlot = false;
  // The slot still counted the item while it was held, so it gives it up only now. Such a copy is
  // new to the world and gets registered there; an item picked up from the world is not added
  // again.
  if (InventoryUISlot* slot = currentObjInHandsdFromThisSlot.get()) {
    slot->RemoveItemFromSlot();
    currentObjInHandsdFromThisSlot.reset();
    fromSlot = true;
  }
  handsIsFree = true;
  // A half-filled circle gives 0.5 * 35 = an impulse of 17.5.
  ThrowObj(force * kThrowForceScale, fromSlot);
}

// Leaves the free flag to the caller, ThrowObjInHands.
void InventoryForPlayer::ThrowObj(float force, bool addToInstObjs) {
  engine::GameObject* obj = objInHands.get();
  if (!obj) return;
  engine::Transform& t = obj->transform();
  engine::Vector3 view = ViewDirection(t).normalized();
  t.position(t.position() + view * kThrowStartAhead);
  t.SetParent(nullptr, true);
  InventoryItemObject* item = obj->GetComponent<InventoryItemObject>();
  engine::Rigidbody* body = item ? item->rigidBody.get() : obj->GetComponent<engine::Rigidbody>();
  if (body) {
    // Has to come before AddForce, since a kinematic body does not react to forces.
    body->isKinematic = false;
    body->detectCollisions = true;
    body->AddForce(view * force, engine::ForceMode::Impulse);
  }
  if (item && addToInstObjs)
    if (InventorySystem* registry = InventorySystem::Instance())
      registry->AddToInstatntiatedList(item);
  // The object reference is still set here and is cleared at the end, so a listener must not put a
  // new item in the hand.
  e_ThrowObjFromHands.Raise();
  if (item) {
    item->ActivateSaveTimer();
    item->EnableOutline();
  }
  objInHands.reset();
}

void InventoryForPlayer::StartThrowForceProcess() {
  CanvasUIController* hud = CanvasUIController::Instance();
  if (!hud) return;
  // The callback runs later, when the hand may be gone, so it holds a Ref and checks it. The
  // circle fills at 0.9 per second: one second gives 0.9 and an impulse of 31.5.
  engine::Ref<InventoryForPlayer> self(this);
  CircleProgressStopCallback throwWithFill = [self](float fill) {
    if (InventoryForPlayer* hands = self.get()) hands->ThrowObjInHands(fill);
  };
  hud->StartInteractProgress(0, kThrowChargeSpeed, std::move(throwWithFill));
}

void InventoryForPlayer::UseRechargableObj(int value) {
  InventoryUISlot* slot = currentObjInHandsdFromThisSlot.get();
  if (!slot) return;
  // One value with two meanings: a slot with charge spends it (5 with 1 becomes 4), an empty slot
  // is filled to it (0 with 6 becomes 6). Items without a slot keep their charge only in their own
  // component.
  slot->chargeCount = slot->chargeCount <= 0 ? value : slot->chargeCount - value;
}

void InventoryForPlayer::RemoveObjInHands() {
  if (!objInHands) return;
  // The slot path removes the item from the bar and raises the event itself. A world item has to
  // leave the registry before it is destroyed.
  if (currentObjInHandsdFromThisSlot) return ReturnItemToInventory(true);
  if (InventoryItemObject* held = GetCurrentInvItemObj())
    if (InventorySystem* registry = InventorySystem::Instance())
      registry->RemoveFromInstantiatedList(held);
  DropHeldObject();
  e_ThrowObjFromHands.Raise();
}

void InventoryForPlayer::CheckUseButton() {
  InventoryItemObject* held = GetCurrentInvItemObj();
  if (held && held->inventoryItemDefinition && held->inventoryItemDefinition->usable)
    e_TakeUsableObjToHands.Raise(held);
}

}  // namespace game
