// The inventory in the test street, played as a player would: grabbing into the bar, a full bar
// putting the item into the hand, and a game continued after quitting coming back as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/find_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/framework/save_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_system.h"
#include "game/inventory/inventory_ui.h"
#include "game/player/first_person_raycaster.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/massage_box.h"
#include "support/expect_near.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::Vector3;

class InventoryStreet : public testing_support::WorldTest {
 protected:
  InventoryStreet() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    Load();
  }
  void Load() {
    EXPECT_TRUE(
        testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/InventoryStreet")));
  }
  void Settle() { Step(20); }
  InventorySystem& inventory() { return *InventorySystem::Instance(); }
  InventoryUI& bar() { return *InventoryUI::Instance(); }
  InventoryUISlot& Slot(std::size_t i) { return *bar().inventoryUISlots.at(i); }
  InventoryItemObject* Item(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<InventoryItemObject>() : nullptr;
  }
  void Tap(engine::GameObject& element) {
    engine::Vector2 p = engine::RectTransformOf(element).screenRect().center();
    Input::PushEvent(InputEvent::TouchDown(3, p));
    Step();
    Input::PushEvent(InputEvent::TouchUp(3, p));
    Step();
  }
  void TapGrab() {
    auto* grab = engine::FindChildComponent<engine::Button>(
        CanvasUIController::Instance()->transform(), "GrabBtn");
    ASSERT_NE(grab, nullptr);
    Tap(grab->gameObject());
  }
  void FillBarWith(const char* itemName) {
    InventoryItemObject* item = inventory().TemplateItemObject(inventory().FindItem(itemName));
    ASSERT_NE(item, nullptr);
    while (bar().FindFreeSlot(*item->inventoryItemDefinition)) bar().AddItemToSlot(item, true);
  }
};

TEST_F(InventoryStreet, GrabbingPutsTheItemInTheBarAndTheRayLetsGoAtOnce) {
  Settle();
  ASSERT_EQ(FirstPersonRaycaster::Instance()->objOnTarget.get(),
            &Item("PostBattery")->gameObject());
  // The frames of the grab and of the ray's lost events.
  std::vector<int> addedAt, lostAt;
  InventorySystem::e_ItemAddToInventory.Subscribe(
      this, std::function<void()>([&] { addedAt.push_back(engine::Time::frameCount()); }));
  FirstPersonRaycaster::InventoryObjectLost.Subscribe(
      this, std::function<void()>([&] { lostAt.push_back(engine::Time::frameCount()); }));
  TapGrab();
  FirstPersonRaycaster::InventoryObjectLost.Unsubscribe(this);
  InventorySystem::e_ItemAddToInventory.Unsubscribe(this);

  ASSERT_EQ(addedAt.size(), 1u);
  ASSERT_FALSE(lostAt.empty());
  EXPECT_EQ(lostAt.front(), addedAt.front());  // not a frame later, when the ray looks again
  EXPECT_EQ(Slot(0).slotItemScObj->itemName, "Battery");
  EXPECT_TRUE(Slot(0).slotImage->enabled());
  EXPECT_EQ(Item("PostBattery"), nullptr);
  EXPECT_TRUE(InventoryForPlayer::Instance()->GetHandsIsFree());
  // The save knows: the battery is in the inventory and no longer in the world.
  const SaveData& saved = SaveController::Instance()->saveData;
  ASSERT_EQ(saved.inventoryObjectSaveDatas.size(), 1u);
  EXPECT_EQ(saved.inventoryObjectSaveDatas[0].itemName, "Battery");
  for (const auto& record : saved.sceneObjectSaveDatas) EXPECT_NE(record.itemName, "Battery");
}

TEST_F(InventoryStreet, AFullBarPutsTheGrabbedItemIntoTheHand) {
  Settle();
  FillBarWith("Note");
  InventoryItemObject* battery = Item("PostBattery");
  ASSERT_TRUE(battery->storylineObject);
  TapGrab();
  InventoryForPlayer* hands = InventoryForPlayer::Instance();
  EXPECT_FALSE(hands->GetHandsIsFree());
  EXPECT_EQ(hands->GetCurrentInvItemObj(), battery);
  // Taken out of the storyline although it did not go into the bar.
  EXPECT_FALSE(battery->storylineObject);
  for (std::size_t i = 0; i < bar().inventoryUISlots.size(); ++i)
    EXPECT_EQ(Slot(i).slotItemScObj->itemName, "Note");
  // The bar said it was full: the message box shows it a moment later.
  StepSeconds(0.5);
  MassageBox* box = CanvasUIController::Instance()->massageBox.get();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text->text, "Your inventory is full.");
}

TEST_F(InventoryStreet, ContinuingAfterQuittingRestoresBarLooseItemsStorylineObjectsAndPlayer) {
  Settle();
  Step(2);    // the new game's start-up save
  TapGrab();  // the battery into the bar
  // Money into the bar three times over, the card left on the floor elsewhere.
  InventoryItemObject* money = inventory().TemplateItemObject(inventory().FindItem("Money"));
  for (int i = 0; i < 3; ++i) bar().AddItemToSlot(money);
  Item("TableCard")->transform().position({2.5f, 0.05f, -1.5f});
  // The toolbox, a storyline object, carried off to the other side of the street.
  Item("Toolbox")->transform().position({-3, 0.3f, 5});
  Step(60);  // both fall and rest
  const Vector3 cardAt = Item("TableCard")->transform().position();
  const Vector3 toolboxAt = Item("Toolbox")->transform().position();
  Item("Toolbox")->SaveAfterOutFromHands();
  // The player walks off; a save of the world and the player as a throw would make.
  engine::Transform& player = *FPSAnimatorController::Instance()->playerTransform;
  player.position({3, 0, 4});
  Step(5);
  const Vector3 playerAt = player.position();
  Item("TableCard")->SaveAfterOutFromHands();

  ASSERT_TRUE(engine::SceneManager::LoadScene("MainMenu"));
  Step();
  engine::Preferences::SetInt("IntroComplete", 1);
  Load();
  ASSERT_TRUE(SaveController::Instance()->Load());
  Step(3);

  EXPECT_EQ(Slot(0).slotItemScObj->itemName, "Battery");
  EXPECT_EQ(Slot(1).slotItemScObj->itemName, "Money");
  EXPECT_EQ(Slot(1).itemCount, 3);
  EXPECT_EQ(Slot(1).itemCounter->text, "3");
  EXPECT_TRUE(Slot(2).isEmpty);
  // The authored storyline items were removed; the saved ones came back where they lay.
  EXPECT_EQ(Item("PostBattery"), nullptr);
  std::vector<InventoryItemObject*> cards;
  for (InventoryItemObject* item : engine::FindObjectsOfType<InventoryItemObject>())
    if (item->inventoryItemDefinition->itemName == "RedAccessCard") cards.push_back(item);
  ASSERT_EQ(cards.size(), 1u);
  testing_support::ExpectNear(cards[0]->transform().position(), cardAt, 1e-3f);
  ASSERT_NE(Item("Toolbox"), nullptr);
  testing_support::ExpectNear(Item("Toolbox")->transform().position(), toolboxAt, 1e-3f);
  EXPECT_TRUE(Item("Toolbox")->storylineObject);
  testing_support::ExpectNear(FPSAnimatorController::Instance()->playerTransform->position(),
                              playerAt, 1e-3f);
}

TEST_F(InventoryStreet, TappingASlotTakesItsItemIntoTheHandAndASecondTapPutsItAway) {
  Settle();
  TapGrab();
  ASSERT_EQ(Slot(0).slotItemScObj->itemName, "Battery");
  InventoryForPlayer* hands = InventoryForPlayer::Instance();
  Tap(Slot(0).gameObject());
  ASSERT_FALSE(hands->GetHandsIsFree());
  EXPECT_EQ(hands->GetCurrentInvItem()->itemName, "Battery");
  EXPECT_EQ(hands->currentObjInHandsdFromThisSlot.get(), &Slot(0));
  EXPECT_EQ(Slot(0).itemCount, 1);  // still counted in its slot while held
  Tap(Slot(0).gameObject());
  EXPECT_TRUE(hands->GetHandsIsFree());
  EXPECT_EQ(Slot(0).itemCount, 1);
  // While the player climbs, a tap takes nothing out.
  FPSAnimatorController::Instance()->climbing = true;
  Tap(Slot(0).gameObject());
  EXPECT_TRUE(hands->GetHandsIsFree());
  FPSAnimatorController::Instance()->climbing = false;
  // An empty slot gives nothing.
  Tap(Slot(1).gameObject());
  EXPECT_TRUE(hands->GetHandsIsFree());
}

TEST_F(InventoryStreet, LeavingTheSceneEmptiesTheSlotEventsOfEveryListener) {
  Settle();
  // A listener that never unsubscribes, as a forgotten one would be.
  InventoryUISlot::e_AddItemToSlot.Subscribe(this, std::function<void()>([] {}));
  InventoryUISlot::e_RemoveItemFromSlot.Subscribe(this, std::function<void()>([] {}));
  InventoryUISlot::e_AddItemToSlotWithType.Subscribe(this, std::function<void(ItemType)>());
  ASSERT_TRUE(engine::SceneManager::LoadScene("MainMenu"));
  EXPECT_FALSE(InventoryUISlot::e_AddItemToSlot.HasSubscribers());
  EXPECT_FALSE(InventoryUISlot::e_RemoveItemFromSlot.HasSubscribers());
  EXPECT_FALSE(InventoryUISlot::e_AddItemToSlotWithType.HasSubscribers());
  EXPECT_FALSE(InventorySystem::e_ItemAddToInventory.HasSubscribers());
}

}  // namespace
}  // namespace game
