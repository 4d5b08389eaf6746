// Continuing a game: the bar, the loose items and the storyline objects come back as the last
// saves left them; saved entries the catalogue no longer knows, and counts or charges out of
// bounds, are reported and skipped or clamped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/framework/global_settings.h"
#include "game/framework/save_controller.h"
#include "game/inventory/gun_helper.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_system.h"
#include "game/inventory/inventory_ui.h"
#include "game/player/first_person_raycaster.h"
#include "support/data_folder.h"
#include "support/expect_near.h"
#include "support/result_check.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Vector3;
using nlohmann::json;

json Definition(const std::string& name, const std::string& type, bool isInventory,
                bool collectable, int maxCount, bool rechargeable = false) {
  return {{"type", "InventoryItemSC"},
          {"itemName", name},
          {"uiSprite", "sprites/item.png"},
          {"itemWorldObject", "prefabs/" + name + "World.json"},
          {"itemType", type},
          {"isInventory", isInventory},
          {"collectable", collectable},
          {"usable", rechargeable},
          {"maxCountInSlot", maxCount},
          {"rechargeable", rechargeable},
          {"chargeItemType", "None"},
          {"localPositionInHands", {0, 0, 0}},
          {"localEulerAngles", {0, 0, 0}},
          {"itemPrice", 1}};
}

json WorldTemplate(const std::string& name, bool gun = false) {
  json components =
      json::array({{{"type", "InventoryItemObject"},
                    {"inventoryItemDefinition", "Resources/Items/" + name + ".json"}}});
  if (gun) components.push_back({{"type", "GunHelper"}, {"maxLoadCount", 5}});
  return {{"name", name + "World"}, {"tag", "InventoryObject"}, {"components", components}};
}

json SlotNode(int i) {
  return {{"name", "Slot" + std::to_string(i)},
          {"components", {{{"type", "RectTransform"}}, {{"type", "InventoryUISlot"}}}},
          {"children",
           {{{"name", "ItemSprite"},
             {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}},
            {{"name", "SlotCount"},
             {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}};
}

// Places a world item of the scene: `storyline` marks it, `id` names it.
json Placed(const std::string& name, Vector3 at, bool storyline, const std::string& id = "") {
  return {{"prefab", "prefabs/" + name + "World.json"},
          {"name", name},
          {"position", {at.x, at.y, at.z}},
          {"components",
           {{{"type", "InventoryItemObject"}, {"storylineObject", storyline}, {"itemID", id}}}}};
}

class ContinueGame : public testing_support::WorldTest {
 protected:
  ContinueGame() : folder("continue-game") {
    folder.Copy(std::filesystem::path(HUSHTOWN_DEFAULT_DATA_DIR) / "sprites/ui_disc.png",
                "sprites/item.png");
    Item("Battery", Definition("Battery", "Battery", true, true, 3));
    Item("Card", Definition("Card", "RedKeyCard", true, false, 1));
    Item("Toolbox", Definition("Toolbox", "Other", false, false, 1));
    Item("Gun", Definition("Gun", "ElectroWeapon", true, false, 1, true), true);
    folder.Write("build.json", R"({"scenes": ["Street", "Menu"]})");
    folder.Write("scenes/Menu.json", R"({"objects": []})");
    json slots = json::array();
    for (int i = 1; i <= 4; ++i) slots.push_back(SlotNode(i));
    json scene = {{"objects",
                   {{{"name", "Save"}, {"components", {{{"type", "SaveController"}}}}},
                    {{"name", "Inventory"}, {"components", {{{"type", "InventorySystem"}}}}},
                    {{"name", "Ray"}, {"components", {{{"type", "FirstPersonRaycaster"}}}}},
                    {{"name", "HUD"},
                     {"components", {{{"type", "Canvas"}}}},
                     {"children",
                      {{{"name", "Bar"},
                        {"components", {{{"type", "RectTransform"}}, {{"type", "InventoryUI"}}}},
                        {"children", slots}}}}},
                    Placed("Battery", {1, 0, 1}, false),
                    Placed("Card", {2, 0, 2}, true, "card-1"),
                    Placed("Toolbox", {3, 0, 3}, true, "toolbox-1"),
                    Placed("Gun", {4, 0, 4}, false)}}};
    folder.Write("scenes/Street.json", scene.dump());
  }
  void Item(const std::string& name, const json& definition, bool gun = false) {
    folder.Write("Resources/Items/" + name + ".json", definition.dump());
    folder.Write("prefabs/" + name + "World.json", WorldTemplate(name, gun).dump());
  }
  void LoadStreet() {
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("Street")));
  }
  // What the storyline does in a continued game: "IntroComplete" is there, the file is read
  // before the first frame, and the restore runs a frame and an end of frame later.
  void ContinueStreet() {
    engine::Preferences::SetInt("IntroComplete", 1);
    LoadStreet();
    ASSERT_TRUE(SaveController::Instance()->Load());
    Step(2);
  }
  InventorySystem& inventory() { return *InventorySystem::Instance(); }
  InventoryUISlot& Slot(std::size_t i) { return *InventoryUI::Instance()->inventoryUISlots.at(i); }
  std::vector<InventoryItemObject*> WorldItems(const std::string& name) {
    std::vector<InventoryItemObject*> out;
    for (InventoryItemObject* item : engine::FindObjectsOfType<InventoryItemObject>())
      if (item->inventoryItemDefinition->itemName == name) out.push_back(item);
    return out;
  }
  // Grab as the player does: the ray has the item in its sights.
  void Grab(InventoryItemObject* item) {
    FirstPersonRaycaster::Instance()->inventoryItemObject = item;
    inventory().GrabItem();
  }
  testing_support::DataFolder folder;
};

TEST_F(ContinueGame, ANewGameListsTheAuthoredItemsAndSavesThemOneFrameAfterItsStart) {
  LoadStreet();
  EXPECT_EQ(inventory().itemsList.size(), 4u);
  EXPECT_EQ(inventory().instantiatedWorldObjects.size(), 3u);  // battery, card, gun
  ASSERT_EQ(inventory().storylineObjects.size(), 1u);          // the toolbox
  EXPECT_EQ(inventory().storylineObjects[0]->itemID, "toolbox-1");
  Step(2);
  ASSERT_TRUE(std::filesystem::exists(GlobalSettings::SaveFilePath()));
  const SaveData& saved = SaveController::Instance()->saveData;
  EXPECT_EQ(saved.sceneObjectSaveDatas.size(), 3u);
  EXPECT_EQ(saved.storylineObjectSaveDatas.size(), 1u);
}

TEST_F(ContinueGame, ContinuingPutsBackTheBarTheLooseItemsAndTheStorylineObjects) {
  LoadStreet();
  Step(2);
  // Play: the card and the gun (charge 4) into the bar, two batteries bought, the loose
  // battery kicked somewhere else, the toolbox carried off; each change saved as the game does.
  InventoryItemObject* gun = WorldItems("Gun").at(0);
  gun->gameObject().GetComponent<GunHelper>()->currentLoadCount = 4;
  Grab(WorldItems("Card").at(0));
  Grab(gun);
  InventoryItemObject* batteryTemplate =
      inventory().TemplateItemObject(inventory().FindItem("Battery"));
  ASSERT_NE(batteryTemplate, nullptr);
  InventoryUI::Instance()->AddItemToSlot(batteryTemplate);
  InventoryUI::Instance()->AddItemToSlot(batteryTemplate);
  Step();
  WorldItems("Battery").at(0)->transform().position({-5, 0.5f, 7});
  InventoryItemObject* toolbox = WorldItems("Toolbox").at(0);
  toolbox->transform().position({9, 1, -2});
  SaveController::Instance()->StorylineObjectsForSave();
  SaveController::Instance()->SceneObjectsDataForSave();
  SaveController::Instance()->Save();

  // Quit to the menu and continue.
  ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
  ContinueStreet();

  ASSERT_EQ(InventoryUI::Instance()->inventoryUISlots.size(), 4u);
  EXPECT_EQ(Slot(0).slotItemScObj->itemName, "Card");
  EXPECT_EQ(Slot(1).slotItemScObj->itemName, "Gun");
  EXPECT_EQ(Slot(1).chargeCount, 4);
  EXPECT_EQ(Slot(2).slotItemScObj->itemName, "Battery");
  EXPECT_EQ(Slot(2).itemCount, 2);
  EXPECT_EQ(Slot(2).itemCounter->text, "2");
  EXPECT_TRUE(Slot(3).isEmpty);
  // The card was an authored storyline item: it is in the bar and nowhere in the world.
  EXPECT_TRUE(WorldItems("Card").empty());
  // The gun was authored without the storyline mark and grabbed: it is in the bar only, the
  // authored copy the scene placed again gives way to the save.
  EXPECT_TRUE(WorldItems("Gun").empty());
  // The authored battery (no storyline mark either) lies once, where the save left it.
  std::vector<InventoryItemObject*> batteries = WorldItems("Battery");
  ASSERT_EQ(batteries.size(), 1u);
  testing_support::ExpectNear(batteries[0]->transform().position(), {-5, 0.5f, 7});
  EXPECT_EQ(inventory().instantiatedWorldObjects.size(), 1u);
  ASSERT_EQ(WorldItems("Toolbox").size(), 1u);
  testing_support::ExpectNear(WorldItems("Toolbox")[0]->transform().position(), {9, 1, -2});
  EXPECT_TRUE(WorldItems("Toolbox")[0]->storylineObject);
}

TEST_F(ContinueGame, WithoutASaveToReadTheAuthoredLooseItemsStay) {
  // "IntroComplete" is there but the save file is not (deleted, or kept aside as broken):
  // nothing replaces the authored items, so they must not be taken away.
  engine::Preferences::SetInt("IntroComplete", 1);
  LoadStreet();
  EXPECT_FALSE(SaveController::Instance()->Load());
  Step(3);
  EXPECT_EQ(WorldItems("Battery").size(), 1u);
  EXPECT_EQ(WorldItems("Gun").size(), 1u);
  EXPECT_EQ(inventory().instantiatedWorldObjects.size(), 2u);
}

TEST_F(ContinueGame, ARestoredGunHasItsSavedCharge) {
  LoadStreet();
  Step(2);
  WorldItems("Gun").at(0)->gameObject().GetComponent<GunHelper>()->currentLoadCount = 3;
  WorldItems("Gun").at(0)->transform().position({0, 0, -3});
  SaveController::Instance()->SceneObjectsDataForSave();
  SaveController::Instance()->Save();
  ContinueStreet();
  std::vector<InventoryItemObject*> guns = WorldItems("Gun");
  ASSERT_EQ(guns.size(), 1u);  // the saved one in place of the authored one
  EXPECT_EQ(guns[0]->gameObject().GetComponent<GunHelper>()->currentLoadCount, 3);
  testing_support::ExpectNear(guns[0]->transform().position(), {0, 0, -3});
}

// Records a save could hold but this catalogue cannot take as they are.
TEST_F(ContinueGame, UnknownItemsAreSkippedAndBadCountsAndChargesClamped) {
  LoadStreet();
  Step(2);
  SaveData& data = SaveController::Instance()->saveData;
  data.inventoryObjectSaveDatas = {{"Lantern", 1, 0},   // no such item
                                   {"Battery", -4, 0},  // a stack of less than one
                                   {"Gun", 1, 99},      // more charge than it holds
                                   {"Card", 7, 0}};     // a single item saved as seven
  SceneObjectSaveData ghost;
  ghost.itemName = "Ghost";
  SceneObjectSaveData gun;
  gun.itemName = "Gun";
  gun.chargeLevel = -2;
  data.sceneObjectSaveDatas = {ghost, gun};
  SaveController::Instance()->Save();
  log.Clear();
  ContinueStreet();

  EXPECT_EQ(log.Count("'Lantern'"), 1);
  EXPECT_EQ(log.Count("'Ghost'"), 1);
  EXPECT_EQ(log.Count("Saved quantity -4 of inventory item 'Battery'"), 1);
  EXPECT_EQ(log.Count("Saved charge 99 of inventory item 'Gun'"), 1);
  EXPECT_EQ(log.Count("Saved quantity 7 of inventory item 'Card'"), 1);
  EXPECT_EQ(log.Count("Saved charge -2 of world item 'Gun'"), 1);
  EXPECT_EQ(Slot(0).slotItemScObj->itemName, "Battery");
  EXPECT_EQ(Slot(0).itemCount, 1);
  EXPECT_EQ(Slot(1).slotItemScObj->itemName, "Gun");
  EXPECT_EQ(Slot(1).chargeCount, 5);
  EXPECT_EQ(Slot(2).slotItemScObj->itemName, "Card");
  EXPECT_TRUE(Slot(3).isEmpty);
  std::vector<InventoryItemObject*> guns = WorldItems("Gun");
  ASSERT_EQ(guns.size(), 1u);  // only the saved one: the save lists every loose item
  EXPECT_EQ(guns[0]->gameObject().GetComponent<GunHelper>()->currentLoadCount, 0);
  EXPECT_TRUE(WorldItems("Battery").empty()) << "the save lists no loose battery";
}

TEST_F(ContinueGame, AStackSavedLargerThanTheLimitNowIsSpreadOverSlots) {
  LoadStreet();
  Step(2);
  SaveController::Instance()->saveData.inventoryObjectSaveDatas = {{"Battery", 5, 0}};
  SaveController::Instance()->Save();
  ContinueStreet();
  EXPECT_EQ(Slot(0).itemCount, 3);
  EXPECT_EQ(Slot(1).itemCount, 2);
}

TEST_F(ContinueGame, AGrabbedStorylineItemLosesItsMarkAndLeavesTheWorldRegistry) {
  LoadStreet();
  InventoryItemObject* card = WorldItems("Card").at(0);
  Grab(card);
  EXPECT_FALSE(card->storylineObject);
  EXPECT_EQ(Slot(0).slotItemScObj->itemName, "Card");
  EXPECT_EQ(inventory().instantiatedWorldObjects.size(), 2u);
  Step();
  EXPECT_TRUE(WorldItems("Card").empty());
  EXPECT_EQ(SaveController::Instance()->saveData.sceneObjectSaveDatas.size(), 2u);
}

TEST_F(ContinueGame, TheWorldRegistryChangesWithOrWithoutASaveAsEachCallerNeeds) {
  LoadStreet();
  Step(2);
  SaveController& save = *SaveController::Instance();
  InventoryItemObject* battery = WorldItems("Battery").at(0);
  InventoryItemObject* gun = WorldItems("Gun").at(0);
  InventoryItemObject* toolbox = WorldItems("Toolbox").at(0);
  const auto Listed = [&](InventoryItemObject* item) {
    const auto& list = inventory().instantiatedWorldObjects;
    return std::count_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == item; });
  };
  // A trap that went off: out of the registry, no save.
  save.saveData.sceneObjectSaveDatas.clear();
  inventory().DeleteSceneObjFromList(gun);
  EXPECT_EQ(Listed(gun), 0);
  EXPECT_TRUE(save.saveData.sceneObjectSaveDatas.empty());
  // Thrown out of a slot: back in the registry, once, still no save.
  inventory().AddToInstatntiatedList(gun);
  inventory().AddToInstatntiatedList(gun);
  EXPECT_EQ(Listed(gun), 1);
  EXPECT_TRUE(save.saveData.sceneObjectSaveDatas.empty());
  // A hands-only item never joins.
  inventory().AddToInstatntiatedList(toolbox);
  EXPECT_EQ(Listed(toolbox), 0);
  // Consumed from the hands: out, and the whole state is saved without it.
  inventory().RemoveFromInstantiatedList(battery);
  EXPECT_EQ(Listed(battery), 0);
  ASSERT_EQ(save.saveData.sceneObjectSaveDatas.size(), 2u);
  for (const auto& record : save.saveData.sceneObjectSaveDatas)
    EXPECT_NE(record.itemName, "Battery");
  EXPECT_EQ(save.saveData.storylineObjectSaveDatas.size(), 1u);
  // Not listed (any more): nothing happens, no save.
  save.saveData.sceneObjectSaveDatas.clear();
  inventory().RemoveFromInstantiatedList(battery);
  EXPECT_TRUE(save.saveData.sceneObjectSaveDatas.empty());
}

}  // namespace
}  // namespace game
