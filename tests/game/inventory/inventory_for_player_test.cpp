// The player's hands: taking from a slot and putting back, picking up and replacing, the throws
// and their impulses, the charge kept between slot and hand, consuming, and the Use button's
// return when the view ray loses an item.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/outline.h"
#include "game/inventory/gun_helper.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_ui_slot.h"
#include "hands_fixture.h"
#include "support/expect_near.h"

namespace game {
namespace {

using engine::Vector3;

// Where a held item of `def` sits in the world.
Vector3 HandPose(const engine::GameObject& anchor, const InventoryItemSC& def) {
  // The offset is in the anchor's local space, so it goes through the anchor's transform. Working
  // it out from the definition gives the tests a position that does not depend on where the hands
  // really put the item.
  return anchor.transform().TransformPoint(def.localPositionInHands);
}

TEST_F(HandsTest, ASlotTapPutsAFreshCopyInTheHandAndASecondTapPutsItAway) {
  Stock("Battery", 2);
  Slot(0).ClickOnSlot();
  InventoryItemObject* held = Held();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->inventoryItemDefinition->itemName, "Battery");
  EXPECT_EQ(held->transform().parent(), &anchor->transform());
  testing_support::ExpectNear(held->transform().localPosition(),
                              Def("Battery")->localPositionInHands, 1e-5f);
  ASSERT_TRUE(held->rigidBody);
  // While held, the body is moved by its parent and not by physics, and it collides with nothing,
  // so it can neither fall out of the hand nor push things about.
  EXPECT_TRUE(held->rigidBody->isKinematic);
  EXPECT_FALSE(held->rigidBody->detectCollisions);
  EXPECT_FALSE(hands->GetHandsIsFree());
  EXPECT_EQ(hands->currentObjInHandsdFromThisSlot.get(), &Slot(0));
  EXPECT_EQ(Slot(0).itemCount, 2) << "a held slot item still counts in its slot";
  EXPECT_EQ(taken, 1);
  EXPECT_TRUE(usableTaken.empty()) << "a battery has no action";

  // The reference turns false once its object is destroyed, which a raw pointer cannot show. The
  // hands are free at once after the second tap, but the copy is only checked after a step.
  engine::Ref<InventoryItemObject> copy(held);
  Slot(0).ClickOnSlot();
  EXPECT_TRUE(hands->GetHandsIsFree());
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(Slot(0).itemCount, 2) << "putting back changes no count";
  EXPECT_EQ(emptied, 1);
  Step();
  EXPECT_FALSE(copy) << "the copy in the hand is gone";
}

// A swap is a put-back followed by a take: two takes and one emptying are counted, and both slots
// keep their count of 1 because a held slot item never left its slot's count.
TEST_F(HandsTest, TappingAnotherSlotSwapsTheHeldItemForThatSlotsItem) {
  Stock("Battery");
  Stock("Note");
  Slot(0).ClickOnSlot();
  Slot(1).ClickOnSlot();
  ASSERT_NE(Held(), nullptr);
  EXPECT_EQ(Held()->inventoryItemDefinition->itemName, "Note");
  EXPECT_EQ(hands->currentObjInHandsdFromThisSlot.get(), &Slot(1));
  EXPECT_EQ(Slot(0).itemCount, 1);
  EXPECT_EQ(Slot(1).itemCount, 1);
  EXPECT_EQ(taken, 2);
  EXPECT_EQ(emptied, 1);
}

TEST_F(HandsTest, TappingASlotWhileHoldingAHandsOnlyItemDropsItWithTheSmallImpulse) {
  InventoryItemObject* toolbox = WorldItem("Toolbox", {0, 0.2f, 1.5f});
  Step();
  hands->PickUpItem(toolbox);
  ASSERT_EQ(Held(), toolbox);
  // With no slot recorded for the toolbox there is nowhere to put it back, so the tap below must
  // drop it before the battery can be taken.
  EXPECT_EQ(hands->currentObjInHandsdFromThisSlot.get(), nullptr);
  Vector3 inHand = HandPose(*anchor, *toolbox->inventoryItemDefinition);
  Stock("Battery");
  Slot(0).ClickOnSlot();

  EXPECT_EQ(toolbox->transform().parent(), nullptr);
  EXPECT_FALSE(toolbox->rigidBody->isKinematic);
  EXPECT_TRUE(toolbox->rigidBody->detectCollisions);
  testing_support::ExpectNear(toolbox->transform().position(), inHand + ViewForward() * 0.5f,
                              1e-4f);
  // Mass times velocity gives back the impulse, as the body had no speed of its own in the hand.
  // It is read before any step, so gravity has not changed it yet. The expected 1.05 is 35 times a
  // fill of 0.03.
  Vector3 momentum = toolbox->rigidBody->velocity() * toolbox->rigidBody->mass;
  testing_support::ExpectNear(momentum, ViewForward() * 1.05f, 1e-3f);
  ASSERT_NE(Held(), nullptr);
  EXPECT_EQ(Held()->inventoryItemDefinition->itemName, "Battery");
}

TEST_F(HandsTest, AThrowsImpulseIsThirtyFiveTimesTheFill) {
  struct Case {
    float fill, impulse;
  } cases[] = {{0, 0}, {0.1f, 3.5f}, {0.5f, 17.5f}, {1, 35}, {0.03f, 1.05f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    Stock("FoodPack");
    Slot(0).ClickOnSlot();
    InventoryItemObject* held = Held();
    ASSERT_NE(held, nullptr);
    // The position is read before the throw, which detaches the item and moves it half a unit
    // along the view.
    Vector3 inHand = held->transform().position();
    hands->ThrowObjInHands(c.fill);
    EXPECT_TRUE(hands->GetHandsIsFree());
    EXPECT_EQ(held->transform().parent(), nullptr);
    testing_support::ExpectNear(held->transform().position(), inHand + ViewForward() * 0.5f, 1e-4f);
    Vector3 momentum = held->rigidBody->velocity() * held->rigidBody->mass;
    // The tolerance grows with the impulse, from 0.001 at rest to 0.036 for a full throw, because
    // rounding errors grow with the values.
    testing_support::ExpectNear(momentum, ViewForward() * c.impulse, 1e-3f * (1 + c.impulse));
    // The thrown item is removed at once so that it cannot get in the way of the next row. The
    // throw has already emptied the slot, so the next Stock and tap use slot 0 again.
    engine::DestroyImmediate(&held->gameObject());
  }
}

// The item moves from the slot's count to the world only when it is thrown: the save then has a
// stack of 2 and one loose battery, which makes the three there were at the start.
TEST_F(HandsTest, ThrowingOneOfAStackOfThreeLeavesTwoAndOneLooseItemThatIsSaved) {
  Stock("Battery", 3);
  Slot(0).ClickOnSlot();
  engine::Ref<InventoryItemObject> thrown(Held());
  Step();
  hands->ThrowObjInHands(0.5f);
  EXPECT_EQ(Slot(0).itemCount, 2);
  ASSERT_TRUE(thrown);
  bool registered = false;
  for (const auto& r : inventory->instantiatedWorldObjects) registered |= r == thrown.get();
  EXPECT_TRUE(registered) << "a thrown slot item joins the world registry";
  EXPECT_TRUE(SavedAsLoose("Battery"));
  ASSERT_FALSE(save->saveData.inventoryObjectSaveDatas.empty());
  EXPECT_EQ(save->saveData.inventoryObjectSaveDatas[0].quantity, 2);
  EXPECT_TRUE(thrown->outline && thrown->outline->enabled()) << "a thrown item lights up again";
}

TEST_F(HandsTest, AHandsOnlyItemThrownFromTheHandDoesNotJoinTheRegistry) {
  InventoryItemObject* toolbox = WorldItem("Toolbox", {0, 0.2f, 1.5f});
  // The toolbox was registered when WorldItem made it, so the size is taken after that. An
  // unchanged size shows that the throw adds no second entry for it.
  std::size_t before = inventory->instantiatedWorldObjects.size();
  Step();
  hands->PickUpItem(toolbox);
  hands->ThrowObjInHands(0.2f);
  EXPECT_EQ(inventory->instantiatedWorldObjects.size(), before);
  EXPECT_EQ(emptied, 1);
}

TEST_F(HandsTest, AWeaponKeepsItsChargeThroughTakePutBackAndSave) {
  TestCharge loaded;
  loaded.current = 3;
  Stock("ElectroWeapon", 1, &loaded);
  ASSERT_EQ(Slot(0).chargeCount, 3);
  Slot(0).ClickOnSlot();
  auto* gun = Held() ? Held()->GetComponent<GunHelper>() : nullptr;
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->currentLoadCount, 3) << "the charge comes from the slot";
  ASSERT_EQ(usableTaken.size(), 1u);
  EXPECT_EQ(usableTaken[0].get(), Held());
  // Changing the weapon's own count stands in for two shots. The slot learns of it only from the
  // put-back, which copies the 1 over its old 3.
  gun->currentLoadCount = 1;
  Slot(0).ClickOnSlot();  // put back
  EXPECT_EQ(Slot(0).chargeCount, 1) << "the put-back writes the slot's charge";
  ui->SaveInventory();
  ASSERT_EQ(save->saveData.inventoryObjectSaveDatas.size(), 1u);
  EXPECT_EQ(save->saveData.inventoryObjectSaveDatas[0].chargeLevel, 1);
  // This tap makes a new copy, so a count of 1 on it can only have come from the slot.
  Slot(0).ClickOnSlot();
  ASSERT_NE(Held(), nullptr);
  EXPECT_EQ(Held()->GetComponent<GunHelper>()->currentLoadCount, 1);
}

TEST_F(HandsTest, TheSlotsChargeFollowsShotsAndReloads) {
  struct Case {
    // One call serves both directions, chosen by the slot's charge. Above zero the value is
    // subtracted, so 3 and 1 give 2; at zero or below the value becomes the new charge, so -2 and
    // 5 give 5 and not 3.
    int slotCharge, value, expected;
  } cases[] = {{0, 5, 5}, {-2, 5, 5}, {3, 1, 2}, {1, 1, 0}, {5, 5, 0}};
  TestCharge empty;
  Stock("ElectroWeapon", 1, &empty);
  // The weapon must be in the hand and come from this slot, since the hands change the charge of
  // the slot they took the item from.
  Slot(0).ClickOnSlot();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slotCharge) + " - " + std::to_string(c.value));
    Slot(0).chargeCount = c.slotCharge;
    hands->UseRechargableObj(c.value);
    EXPECT_EQ(Slot(0).chargeCount, c.expected);
  }
}

TEST_F(HandsTest, AWorldItemInTheHandHasNoSlotChargeToFollow) {
  InventoryItemObject* gun = WorldItem("ElectroWeapon", {0, 0.2f, 1.5f});
  Step();
  hands->PickUpItem(gun);
  // The 4 is a marker in a slot the weapon did not come from. If the hands wrongly followed this
  // slot, the call below would leave 3.
  Slot(0).chargeCount = 4;
  hands->UseRechargableObj(1);
  EXPECT_EQ(Slot(0).chargeCount, 4);
  ASSERT_EQ(usableTaken.size(), 1u) << "a usable world item announces itself too";
}

TEST_F(HandsTest, DrinkingASlotItemTakesOneFromItsSlot) {
  Stock("EnergyDrink", 2);
  Slot(0).ClickOnSlot();
  ASSERT_NE(Held(), nullptr);
  IUsableInventoryItem* drink = Held()->usableInventoryItem();
  ASSERT_NE(drink, nullptr);
  // The use starts at the item and not at the hands, so the checks below cover the whole path: the
  // item empties the hand, its slot loses one, and the save is updated.
  drink->Use();
  EXPECT_TRUE(hands->GetHandsIsFree());
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(Slot(0).itemCount, 1);
  EXPECT_EQ(emptied, 1);
  ASSERT_EQ(save->saveData.inventoryObjectSaveDatas.size(), 1u);
  EXPECT_EQ(save->saveData.inventoryObjectSaveDatas[0].quantity, 1);
}

TEST_F(HandsTest, ConsumingAWorldItemTakesItOutOfTheRegistryWithASave) {
  InventoryItemObject* drink = WorldItem("EnergyDrink", {0, 0.2f, 1.5f});
  engine::Ref<InventoryItemObject> ref(drink);
  Step();
  hands->PickUpItem(drink);
  // The save file is deleted after the pick-up, so finding it again proves that the removal itself
  // wrote it.
  DeleteSave();
  hands->RemoveObjInHands();
  EXPECT_TRUE(hands->GetHandsIsFree());
  EXPECT_TRUE(SaveExists());
  EXPECT_FALSE(SavedAsLoose("EnergyDrink"));
  // The pointer is only compared and never followed, and this runs before the step after which the
  // object is gone.
  for (const auto& r : inventory->instantiatedWorldObjects) EXPECT_NE(r.get(), drink);
  Step();
  EXPECT_FALSE(ref);
}

// Each of these calls must return quietly with an empty hand. The zero counts at the end matter
// too, because a stray event would tell listeners that the hand had changed.
TEST_F(HandsTest, WithNothingHeldConsumingReturningAndReplacingDoNothing) {
  InventoryItemObject* battery = WorldItem("Battery", {0, 0.2f, 1.5f});
  Step();
  hands->RemoveObjInHands();
  hands->ReturnItemToInventory(true);
  hands->ThrowObjInHands(1);
  hands->ReplaceItem(battery);
  EXPECT_TRUE(hands->GetHandsIsFree());
  EXPECT_EQ(Held(), nullptr) << "replacing with nothing held picks nothing up";
  EXPECT_EQ(battery->transform().parent(), nullptr);
  EXPECT_EQ(emptied, 0);
  EXPECT_EQ(taken, 0);
}

TEST_F(HandsTest, ReplacingPutsASlotItemBackAndPicksTheNewOneUp) {
  Stock("Note");
  Slot(0).ClickOnSlot();
  InventoryItemObject* toolbox = WorldItem("Toolbox", {0, 0.2f, 1.5f});
  Step();
  // What happens to the old item depends on where it came from: the note has a slot and goes back
  // there, while the toolbox, held next, has none and falls into the world.
  hands->ReplaceItem(toolbox);
  EXPECT_EQ(Held(), toolbox);
  EXPECT_EQ(Slot(0).itemCount, 1) << "the note went back to its slot";
  // And a world item in the hand is dropped for the next one.
  InventoryItemObject* battery = WorldItem("Battery", {1, 0.2f, 1.5f});
  Step();
  hands->ReplaceItem(battery);
  EXPECT_EQ(Held(), battery);
  EXPECT_EQ(toolbox->transform().parent(), nullptr);
  EXPECT_FALSE(toolbox->rigidBody->isKinematic);
}

TEST_F(HandsTest, ReturningAWorldItemDropsIt) {
  InventoryItemObject* battery = WorldItem("Battery", {0, 0.2f, 1.5f});
  Step();
  hands->PickUpItem(battery);
  // The bar has four empty slots, yet the battery is not stored: without a slot of its own, a
  // returned item is dropped with the small impulse of 1.05.
  hands->ReturnItemToInventory(false);
  EXPECT_TRUE(hands->GetHandsIsFree());
  EXPECT_EQ(battery->transform().parent(), nullptr);
  Vector3 momentum = battery->rigidBody->velocity() * battery->rigidBody->mass;
  testing_support::ExpectNear(momentum, ViewForward() * 1.05f, 1e-3f);
  EXPECT_TRUE(Slot(0).isEmpty);
}

TEST_F(HandsTest, LosingTheViewTargetGivesTheHeldUsableItemsButtonBack) {
  TestCharge loaded;
  loaded.current = 2;
  Stock("ElectroWeapon", 1, &loaded);
  Stock("Battery");
  Slot(0).ClickOnSlot();
  ASSERT_EQ(usableTaken.size(), 1u);
  // Raising the event directly replaces looking away from an item. The hands answer by announcing
  // the held usable item again, so the list grows from one entry to two.
  FirstPersonRaycaster::InventoryObjectLost.Raise();
  ASSERT_EQ(usableTaken.size(), 2u);
  EXPECT_EQ(usableTaken[1].get(), Held());
  Slot(1).ClickOnSlot();  // a battery: no action
  // The battery has no action, so neither taking it nor losing the target adds a third entry.
  FirstPersonRaycaster::InventoryObjectLost.Raise();
  EXPECT_EQ(usableTaken.size(), 2u);
}

TEST_F(HandsTest, AGrabWithAFullBarPutsTheItemIntoTheHand) {
  engine::GameObject* shelf = Make("Shelf");
  // Half the height of 0.5 puts the top of the shelf at 1.31 + 0.25 = 1.56, just below the eyes at
  // 1.6, so an item resting there stays in the view ray.
  shelf->transform().position({0, 1.31f, 1.4f});
  shelf->transform().localScale({0.6f, 0.5f, 0.6f});
  shelf->AddComponent<engine::BoxCollider>();
  InventoryItemObject* battery = WorldItem("Battery", {0, 1.6f, 1.4f});
  // Notes do not stack, so four of them fill all four slots and leave no room for the battery.
  for (int i = 0; i < 4; ++i) Stock("Note");
  Step(20);  // it settles on the shelf, in the middle of the view
  // GrabItem is given no item, so the test first makes sure that the view ray has found the
  // battery.
  ASSERT_EQ(ray->inventoryItemObject.get(), battery);
  inventory->GrabItem();
  EXPECT_EQ(Held(), battery);
  EXPECT_EQ(hands->currentObjInHandsdFromThisSlot.get(), nullptr);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Slot(i).GetInventoryItemSC()->itemName, "Note");
  bool stillLoose = false;
  for (const auto& r : inventory->instantiatedWorldObjects) stillLoose |= r.get() == battery;
  EXPECT_TRUE(stillLoose) << "a world item in the hand stays in the registry";
}

TEST_F(HandsTest, AGrabWithAFullBarWhileHoldingASlotItemPutsThatBackFirst) {
  engine::GameObject* shelf = Make("Shelf");
  shelf->transform().position({0, 1.31f, 1.4f});
  shelf->transform().localScale({0.6f, 0.5f, 0.6f});
  shelf->AddComponent<engine::BoxCollider>();
  InventoryItemObject* battery = WorldItem("Battery", {0, 1.6f, 1.4f});
  for (int i = 0; i < 4; ++i) Stock("Note");
  // The note in the hand still counts in its slot, so the bar stays full and the grabbed battery
  // has to go to the hand.
  Slot(2).ClickOnSlot();
  Step(20);
  ASSERT_EQ(ray->inventoryItemObject.get(), battery);
  inventory->GrabItem();
  EXPECT_EQ(Held(), battery);
  EXPECT_EQ(Slot(2).itemCount, 1);
  // The hand is emptied exactly once, by the note's return; its slot still counts 1, so the note
  // was neither lost nor doubled.
  EXPECT_EQ(emptied, 1);
}

}  // namespace
}  // namespace game
