// The inventory bar's rules: slot order, where an item goes, stacks and their counters, charge,
// money, and the saves a change of a slot causes.
#include <gtest/gtest.h>

#include <algorithm>

#include "bar_fixture.h"
#include "engine/core/application.h"
#include "engine/data/prefab.h"
#include "engine/data/scene_manager.h"
#include "game/framework/global_settings.h"
#include "game/framework/save_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/localisation/pop_up_massages.h"
#include "game/story/massage.h"

namespace game {
namespace {

// Shorter names sort first and only names of equal length are compared as text, so numbered slots
// keep their numeric order: "Slot10" has six characters and comes after "Slot2" with five, where a
// plain text sort would put it before.
TEST(SlotOrder, ByNameLengthThenByText) {
  struct Case {
    std::vector<std::string> names, expected;
  };
  const Case cases[] = {
      {{"Slot10", "Slot2", "Slot1"}, {"Slot1", "Slot2", "Slot10"}},
      {{"SlotB", "SlotA", "Slot"}, {"Slot", "SlotA", "SlotB"}},
      {{"S (12)", "S (3)", "S (1)", "S (11)"}, {"S (1)", "S (3)", "S (11)", "S (12)"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> sorted = c.names;
    std::stable_sort(sorted.begin(), sorted.end(), InventoryUI::SlotNameBefore);
    EXPECT_EQ(sorted, c.expected);
  }
}

TEST_F(BarTest, TheBarTakesItsActiveSlotsInNameOrder) {
  engine::GameObject* canvas = MakeCanvas("HUD");
  engine::GameObject* bar = Element("Bar", canvas, 0, 0, 800, 100);
  for (const char* name : {"Slot10", "Slot2", "SlotOff", "Slot1"}) {
    engine::GameObject* slot = Element(name, bar, 0, 0, 100, 100);
    slot->AddComponent<InventoryUISlot>();
    // The slot is switched off before the bar component exists, so the bar has to leave it out
    // when it collects its slots, not drop it later.
    if (std::string(name) == "SlotOff") slot->SetActive(false);
  }
  // The bar component goes on last: the list is read on the next lines with no step in between, so
  // the slots must already be under the bar when it is added.
  ui = bar->AddComponent<InventoryUI>();
  std::vector<std::string> order;
  for (const auto& slot : ui->inventoryUISlots) order.push_back(slot->gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"Slot1", "Slot2", "Slot10"}));
}

// Which slot a new item goes to, from the bar's contents.
TEST_F(BarTest, AFreeSlotIsChosenByItemType) {
  // Both batteries share one type and a limit of 3 but are separate definitions, which lets the
  // cases tell stacking by type from stacking by definition.
  auto battery = MakeItem("Battery", ItemType::Battery, true, 3);
  auto otherBattery = MakeItem("BigBattery", ItemType::Battery, true, 3);
  auto oneOnly = MakeItem("Card", ItemType::Other, true, 1);
  auto note = MakeItem("Note", ItemType::Note, false);
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<InventoryItemSC>> before;
    std::shared_ptr<InventoryItemSC> item;
    int expected;  // slot index, -1: none
  };
  // Each row fills three slots in the order of its list, then asks where one more item would go.
  // For the partial stack after a full one, three batteries fill index 0, the note takes index 1
  // and the fourth battery opens index 2, so the next battery joins it there.
  const Case cases[] = {
      {"empty bar", {}, battery, 0},
      {"a non-collectable never stacks", {note}, note, 1},
      {"a collectable joins its stack", {note, battery}, battery, 1},
      {"another definition of the type joins too", {battery}, otherBattery, 0},
      {"a full stack sends it to the first empty slot", {battery, battery, battery}, battery, 1},
      {"a limit of 1 fills a slot at once", {oneOnly}, oneOnly, 1},
      {"a partial stack after a full one", {battery, battery, battery, note, battery}, battery, 2},
      {"no empty slot and no stack", {note, note, note}, battery, -1},
      {"no empty slot and the stack full", {note, battery, battery, battery, note}, battery, -1},
      {"no empty slot, the stack has room", {note, battery, note}, battery, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row starts from an empty world and a new bar, so no stack from the row before can
    // change the choice.
    ClearWorld();
    BuildBar({"Slot1", "Slot2", "Slot3"});
    for (const auto& item : c.before) Add(item);
    InventoryUISlot* slot = ui->FindFreeSlot(*c.item);
    // The index stays at -1 when no slot of the bar matches the returned pointer, which is how a
    // null result is compared with the expected number.
    int index = -1;
    for (std::size_t i = 0; i < ui->inventoryUISlots.size(); ++i)
      if (ui->inventoryUISlots[i].get() == slot) index = static_cast<int>(i);
    EXPECT_EQ(index, c.expected);
  }
}

// One slot after a number of adds and removes: count, counter text, full flag, emptiness.
TEST_F(BarTest, StacksCountAndShowTheirCounterFromTwo) {
  struct Case {
    const char* what;
    bool collectable;
    int limit;
    int adds, removes;
    int count;
    const char* counter;
    bool full, empty;
  };
  // The adds of a row run before its removes. The full flag belongs to collectables: a limit of 1
  // sets it after one add, while a single item that is not collectable leaves it false with the
  // same limit.
  const Case cases[] = {
      {"one collectable", true, 5, 1, 0, 1, "", false, false},
      {"two collectables", true, 5, 2, 0, 2, "2", false, false},
      {"up to the limit", true, 3, 3, 0, 3, "3", true, false},
      {"a full stack refuses more", true, 3, 5, 0, 3, "3", true, false},
      {"one taken from a full stack", true, 3, 3, 1, 2, "2", false, false},
      {"down to one", true, 5, 2, 1, 1, "", false, false},
      {"all taken", true, 5, 2, 2, 0, "", false, true},
      {"limit of one", true, 1, 1, 0, 1, "", true, false},
      {"a single item shows no counter", false, 1, 1, 0, 1, "", false, false},
      {"a single item taken", false, 1, 1, 1, 0, "", false, true},
      {"taking from an empty slot", true, 5, 0, 2, 0, "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearWorld();
    BuildBar({"Slot1"});
    auto item = MakeItem("Thing", ItemType::Other, c.collectable, c.limit);
    // The adds go straight to the slot without FindFreeSlot, so the slot itself must refuse what
    // is over its limit: five adds with a limit of 3 leave a count of 3.
    for (int i = 0; i < c.adds; ++i) Slot(0).AddItem(item, nullptr, false);
    // Removing from an empty slot must be harmless: no adds and two removes leave the count at 0,
    // not at -2.
    for (int i = 0; i < c.removes; ++i) Slot(0).RemoveItemFromSlot();
    EXPECT_EQ(Slot(0).itemCount, c.count);
    EXPECT_EQ(Counter(0), c.counter);
    EXPECT_EQ(Slot(0).stackIsFull, c.full);
    EXPECT_EQ(Slot(0).isEmpty, c.empty);
    // The definition pointer and the picture follow emptiness exactly, so neither may outlive the
    // last item of a stack.
    EXPECT_EQ(Slot(0).slotItemScObj == nullptr, c.empty);
    EXPECT_EQ(PictureShown(0), !c.empty);
  }
}

// A second definition of the same type joins the stack and replaces the slot's definition, but not
// the sprite. Code that reads slotItemScObj therefore gets the newer item while the picture still
// shows the first one.
TEST_F(BarTest, AStackKeepsItsFirstPictureAndTheLastDefinition) {
  BuildBar({"Slot1", "Slot2"});
  auto small = MakeItem("Battery", ItemType::Battery, true, 5);
  auto big = MakeItem("BigBattery", ItemType::Battery, true, 5);
  Add(small);
  Add(big);
  EXPECT_EQ(Slot(0).itemCount, 2);
  EXPECT_EQ(Slot(0).slotImage->sprite, small->uiSprite);
  EXPECT_EQ(Slot(0).slotItemScObj, big);
  EXPECT_TRUE(Slot(1).isEmpty);
}

// A slot holds one charge number for its whole stack. An add overwrites it and does not sum it, so
// 7 and then 3 gives 3, and a removal resets it to 0 even though one item is still there.
TEST_F(BarTest, AStackCarriesTheChargeOfTheItemAddedLastAndLosesItOnARemoval) {
  BuildBar({"Slot1"});
  auto gun = MakeItem("Gun", ItemType::ElectroWeapon, true, 5, true);
  TestCharge first, second;
  first.current = 7;
  second.current = 3;
  Add(gun, &first);
  EXPECT_EQ(Slot(0).chargeCount, 7);
  Add(gun, &second);
  EXPECT_EQ(Slot(0).chargeCount, 3);
  Slot(0).RemoveItemFromSlot();
  EXPECT_EQ(Slot(0).itemCount, 1);
  EXPECT_EQ(Slot(0).chargeCount, 0);
}

TEST_F(BarTest, MoneyIsCountedAndSpentFromTheFirstMoneySlotOnly) {
  BuildBar({"Slot1", "Slot2", "Slot3"});
  auto money = MakeItem("Money", ItemType::Money, true, 3);
  auto note = MakeItem("Note", ItemType::Note, false);
  EXPECT_EQ(ui->GetMoney(), 0);
  ui->SpendMoney(2);  // nothing to spend: nothing happens
  Add(note);
  for (int i = 0; i < 5; ++i) Add(money);  // 3 in the second slot, 2 in the third
  // The limit of 3 splits the five coins over two slots, and GetMoney reads the first of them
  // only, so it gives 3 and not 5.
  EXPECT_EQ(ui->GetMoney(), 3);
  EXPECT_EQ(ui->GetItemByType(ItemType::Money), &Slot(1));
  EXPECT_EQ(ui->GetItemByType(ItemType::Note), &Slot(0));
  EXPECT_EQ(ui->GetItemByType(ItemType::Battery), nullptr);
  ui->SpendMoney(2);
  EXPECT_EQ(Slot(1).itemCount, 1);
  // One coin is left in this slot and four are asked for. The missing three are not taken from the
  // next money slot, which keeps its 2 and becomes the one GetMoney reads once this slot is empty.
  ui->SpendMoney(4);  // more than the slot holds: it stops at 0
  EXPECT_TRUE(Slot(1).isEmpty);
  EXPECT_EQ(Slot(2).itemCount, 2);
  EXPECT_EQ(ui->GetMoney(), 2);
}

TEST_F(BarTest, EveryAddAndRemovalSavesTheInventoryExceptAddsWhileLoading) {
  SaveController* save = Make("Save")->AddComponent<SaveController>();
  BuildBar({"Slot1", "Slot2"});
  auto battery = MakeItem("Battery", ItemType::Battery, true, 5);
  auto key = MakeItem("RedAccessCard", ItemType::RedKeyCard, false);
  std::vector<ItemType> added;
  int adds = 0, removes = 0;
  InventoryUISlot::e_AddItemToSlot.Subscribe(this, std::function<void()>([&] { ++adds; }));
  InventoryUISlot::e_RemoveItemFromSlot.Subscribe(this, std::function<void()>([&] { ++removes; }));
  InventoryUISlot::e_AddItemToSlotWithType.Subscribe(
      this, std::function<void(ItemType)>([&](ItemType t) { added.push_back(t); }));

  // The loading add still puts the battery into the slot; it is only silent. That is why the saved
  // quantity further down is 2 after just one ordinary add.
  Add(battery, nullptr, true);  // loading: no events, no save
  EXPECT_EQ(adds, 0);
  EXPECT_TRUE(save->saveData.inventoryObjectSaveDatas.empty());
  EXPECT_FALSE(std::filesystem::exists(dataDir / "save.dat"));

  Add(battery);
  Add(key);
  EXPECT_EQ(adds, 2);
  EXPECT_EQ(added, (std::vector<ItemType>{ItemType::Battery, ItemType::RedKeyCard}));
  ASSERT_EQ(save->saveData.inventoryObjectSaveDatas.size(), 2u);
  EXPECT_EQ(save->saveData.inventoryObjectSaveDatas[0].itemName, "Battery");
  EXPECT_EQ(save->saveData.inventoryObjectSaveDatas[0].quantity, 2);
  EXPECT_EQ(save->saveData.inventoryObjectSaveDatas[1].itemName, "RedAccessCard");
  EXPECT_TRUE(std::filesystem::exists(dataDir / "save.dat"));

  // The slot held a single key card, so this empties it, and an empty slot leaves no record in the
  // save: two records become one.
  Slot(1).RemoveItemFromSlot();
  EXPECT_EQ(removes, 1);
  ASSERT_EQ(save->saveData.inventoryObjectSaveDatas.size(), 1u);

  // The events are static and the callbacks hold references to this test's local variables, so
  // they must be removed before those variables go out of scope.
  InventoryUISlot::e_AddItemToSlot.Unsubscribe(this);
  InventoryUISlot::e_RemoveItemFromSlot.Unsubscribe(this);
  InventoryUISlot::e_AddItemToSlotWithType.Unsubscribe(this);
}

TEST_F(BarTest, TheSlotEventsAreEmptiedWhenTheSceneUnloads) {
  BuildBar({"Slot1"});
  // The callback is empty because it is never meant to run; the event only needs a subscriber that
  // the unload can clear.
  InventoryUISlot::e_AddItemToSlotWithType.Subscribe(this, std::function<void(ItemType)>());
  ASSERT_TRUE(InventoryUISlot::e_AddItemToSlot.HasSubscribers());  // the bar's save
  // Raising the unload event by hand runs its handlers without a real scene change.
  engine::SceneManager::sceneUnloaded().Raise(engine::SceneManager::GetActiveScene());
  EXPECT_FALSE(InventoryUISlot::e_AddItemToSlot.HasSubscribers());
  EXPECT_FALSE(InventoryUISlot::e_RemoveItemFromSlot.HasSubscribers());
  EXPECT_FALSE(InventoryUISlot::e_AddItemToSlotWithType.HasSubscribers());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// These tests take the bar from its shipped prefab and not from BuildBar, so the general UI
// fixture is enough.
class BarPrefabTest : public testing_support::UiTest {};

TEST_F(BarPrefabTest, TheShippedBarHasSixSlotsInOrderWithPictureAndCounter) {
  engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  auto prefab = engine::Assets::Get<engine::Prefab>("prefabs/inventory_bar.json");
  ASSERT_TRUE(testing_support::Succeeded(prefab));
  ASSERT_NE(engine::Instantiate(**prefab), nullptr);
  InventoryUI* ui = InventoryUI::Instance();
  ASSERT_NE(ui, nullptr);
  // The count is asserted, not just expected, because the loop below indexes six slots.
  ASSERT_EQ(ui->inventoryUISlots.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const InventoryUISlot& slot = *ui->inventoryUISlots[i];
    EXPECT_EQ(slot.gameObject().name(), "Slot" + std::to_string(i + 1));
    ASSERT_TRUE(slot.slotImage);
    ASSERT_TRUE(slot.itemCounter);
    EXPECT_FALSE(slot.slotImage->enabled());  // an empty slot shows no picture
    EXPECT_EQ(slot.itemCounter->text, "");
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(BarPrefabTest, AFullBarSaysSoForThreeSecondsInTheCurrentLanguage) {
  engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  // The HUD prefab is needed beside the bar, since the message ends up in the list of the HUD's
  // CanvasUIController.
  for (const char* path : {"prefabs/hud.json", "prefabs/inventory_bar.json"}) {
    auto prefab = engine::Assets::Get<engine::Prefab>(path);
    ASSERT_TRUE(testing_support::Succeeded(prefab));
    ASSERT_NE(engine::Instantiate(**prefab), nullptr);
  }
  // The language is chosen before the message is asked for, so the Spanish text below shows that
  // the current language is used.
  GlobalSettings::Language(Languages::es);
  Make("Hints")->AddComponent<PopUpMassages>();
  CanvasUIController* hud = CanvasUIController::Instance();
  ASSERT_NE(hud, nullptr);
  hud->StopAllRoutines();  // keep the message in the list, where it can be read
  InventoryUI::Instance()->ShowFullInventoryMassage();
  // This has to stop the test on failure, because taking the front of an empty list is undefined.
  ASSERT_EQ(hud->MassageListCount(), 1);
  const Massage& shown = hud->massageList.front();
  EXPECT_EQ(shown.massage, "Tu inventario está lleno.");
  EXPECT_FLOAT_EQ(shown.showTime, 3);
  EXPECT_EQ(shown.image, nullptr);
}

}  // namespace
}  // namespace game
