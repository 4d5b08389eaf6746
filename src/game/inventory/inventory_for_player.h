#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/framework/singletone.h"
#include "game/inventory/circle_progress_stop_callback.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class InventoryItemObject;
class InventoryUISlot;
struct InventoryItemSC;

// The player's right hand: it holds at most one item, taken from a slot of the
// bar (a fresh copy of the item's template, still counted in the slot) or
// picked up from the world (the world object itself). It puts a slot item
// back, throws with a charged force, consumes, and keeps a rechargeable item's
// charge in step with its slot.
class InventoryForPlayer : public Singletone<InventoryForPlayer> {
 public:
  // The impulse of a throw is this times the force it is given.
  static constexpr float kThrowForceScale = 35;
  // The throw that makes room in the hand (impulse 1.05).
  static constexpr float kSmallThrowForce = 0.03f;
  // How far ahead of the hand a thrown item starts, along the view.
  static constexpr float kThrowStartAhead = 0.5f;
  // The charged throw's progress circle: fill per second.
  static constexpr float kThrowChargeSpeed = 0.9f;

  // A usable item is in the hand (taken, and again from CheckUseButton).
  static inline engine::Event<InventoryItemObject*> e_TakeUsableObjToHands;
  // Any item came into the hand.
  static inline engine::Event<> e_TakeObjToHands;
  // The hand was emptied (thrown, put back, consumed).
  static inline engine::Event<> e_ThrowObjFromHands;

  // The scene object "InventoryItemPlaceRH" under the player's right hand.
  engine::Ref<engine::Transform> inventoryItemPlaceRH;
  bool handsIsFree = true;
  engine::Ref<engine::GameObject> objInHands;
  // The slot the held item belongs to; none for an item picked up from the world.
  engine::Ref<InventoryUISlot> currentObjInHandsdFromThisSlot;

  bool GetHandsIsFree() const { return handsIsFree; }
  // The held item's definition, or none.
  std::shared_ptr<InventoryItemSC> GetCurrentInvItem() const;
  // The held item's world-item component, or none.
  InventoryItemObject* GetCurrentInvItemObj() const;

  // From a slot tap: a second tap on the held item's slot puts it away.
  // `chargeCount` is not read: the charge comes from the slot.
  void TakeItemToHand(const std::shared_ptr<InventoryItemSC>& item, InventoryUISlot* currentSlot,
                      int chargeCount = 0);
  void PickUpItem(InventoryItemObject* itemObj);
  void ReplaceItem(InventoryItemObject* itemObj);
  void ReturnItemToInventory(bool withRemove = false);
  void ThrowObjInHands(float force = kSmallThrowForce);
  void ThrowObj(float force, bool addToInstObjs = false);
  // Throw button down: the HUD's circle charges the throw until the release.
  void StartThrowForceProcess();
  // The weapon spent `value` shots, or was reloaded to `value`.
  void UseRechargableObj(int value);
  // Consumes the held item.
  void RemoveObjInHands();
  // The view ray lost an item: the HUD gets the held item's button back.
  void CheckUseButton();

  void AwakeInit() override;
  void ResetStaticFields() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlaceInHand(InventoryItemObject& item);
  // Empties the hand of an object that is going away.
  void DropHeldObject();
  engine::Transform* FindHandAnchor();
};

}  // namespace game
