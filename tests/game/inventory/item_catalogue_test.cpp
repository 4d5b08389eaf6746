// The item catalogue read from data/Resources/Items: every good definition in, each broken one
// left out with one error that names its file and its field.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/data/prefab.h"
#include "engine/ui/sprite.h"
#include "game/inventory/inventory_item_sc.h"
#include "support/data_folder.h"
#include "support/test_paths.h"

namespace game {
namespace {

using nlohmann::json;

// Feeds the catalogue loader small data folders written on the spot and checks which definitions
// come out and what the errors say. GoodDefinition gives a complete definition that loads without
// error; the tests write it under Resources/Items, some with one field changed, and call
// LoadItemCatalogue. As the rest of such a definition is valid, an error can be traced to the
// changed field. The sprite and the world template it names are laid down by the fixture, so the
// two must keep the same paths.
json GoodDefinition(const std::string& name) {
  return {{"type", "InventoryItemSC"},
          {"itemName", name},
          {"uiSprite", "sprites/item.png"},
          {"itemWorldObject", "prefabs/items/ItemWorld.json"},
          {"itemType", "Battery"},
          {"isInventory", true},
          {"collectable", true},
          {"usable", false},
          {"maxCountInSlot", 5},
          {"rechargeable", false},
          {"chargeItemType", "None"},
          {"localPositionInHands", {0, 0, 0.2}},
          {"localEulerAngles", {0, 90, 0}},
          {"itemPrice", 10}};
}

// Each test starts with a folder that holds just the two assets GoodDefinition points at. The
// items folder itself is not written here, which the test for a missing folder relies on.
class ItemCatalogueTest : public ::testing::Test {
 protected:
  ItemCatalogueTest() : folder("item-catalogue") {
    folder.Copy(std::filesystem::path(HUSHTOWN_DEFAULT_DATA_DIR) / "sprites/ui_disc.png",
                "sprites/item.png");
    // A bare name is enough, as these tests load the template but never make a copy of it.
    folder.Write("prefabs/items/ItemWorld.json", R"({"name": "ItemWorld"})");
  }
  void WriteItem(const std::string& file, const json& definition) {
    folder.Write("Resources/Items/" + file, definition.dump());
  }
  testing_support::DataFolder folder;
};

TEST_F(ItemCatalogueTest, AGoodDefinitionLoadsEveryField) {
  WriteItem("Battery.json", GoodDefinition("Battery"));
  ItemCatalogue catalogue = LoadItemCatalogue("Items");
  ASSERT_TRUE(catalogue.errors.empty()) << catalogue.errors.front().Text();
  ASSERT_EQ(catalogue.items.size(), 1u);
  const InventoryItemSC& item = *catalogue.items.front();
  EXPECT_EQ(item.itemName, "Battery");
  EXPECT_NE(item.uiSprite, nullptr);
  ASSERT_NE(item.itemWorldObject, nullptr);
  // Compares pointers, not contents: the definition must share the prefab that the asset store
  // hands out for this path.
  EXPECT_EQ(item.itemWorldObject,
            *engine::Assets::Get<engine::Prefab>("prefabs/items/ItemWorld.json"));
  EXPECT_EQ(item.itemType, ItemType::Battery);
  EXPECT_TRUE(item.isInventory);
  EXPECT_TRUE(item.collectable);
  EXPECT_FALSE(item.usable);
  EXPECT_EQ(item.maxCountInSlot, 5);
  EXPECT_FALSE(item.rechargeable);
  EXPECT_EQ(item.chargeItemType, ItemType::None);
  EXPECT_FLOAT_EQ(item.localPositionInHands.z, 0.2f);
  EXPECT_FLOAT_EQ(item.localEulerAngles.y, 90.0f);
  EXPECT_EQ(item.itemPrice, 10);
}

TEST_F(ItemCatalogueTest, ItemTypesReadByNameOrByTheirNumber) {
  // The key serves as item name, file name and key into expected. Three types are given as
  // numbers, 4, 8 and 9, so reordering ItemType would change what such a data file means and fail
  // here.
  const std::map<std::string, json> cases = {{"YellowKeyCard", "YellowKeyCard"},
                                             {"ElectroWeapon", 4},
                                             {"EnrgyDrink", "EnrgyDrink"},
                                             {"Money", 8},
                                             {"ElectromagneticTrap", "ElectromagneticTrap"},
                                             {"FoodPack", 9}};
  const std::map<std::string, ItemType> expected = {
      {"YellowKeyCard", ItemType::YellowKeyCard},
      {"ElectroWeapon", ItemType::ElectroWeapon},
      {"EnrgyDrink", ItemType::EnrgyDrink},
      {"Money", ItemType::Money},
      {"ElectromagneticTrap", ItemType::ElectromagneticTrap},
      {"FoodPack", ItemType::FoodPack}};
  for (const auto& [name, value] : cases) {
    json d = GoodDefinition(name);
    d["itemType"] = value;
    WriteItem(name + ".json", d);
  }
  ItemCatalogue catalogue = LoadItemCatalogue("Items");
  ASSERT_TRUE(catalogue.errors.empty()) << catalogue.errors.front().Text();
  // Checked before the loop, which would not notice a definition that never arrived.
  ASSERT_EQ(catalogue.items.size(), cases.size());
  for (const auto& item : catalogue.items)
    EXPECT_EQ(item->itemType, expected.at(item->itemName)) << item->itemName;
}

// Each broken file is left out with one error naming the file and the field; the good one
// beside it still loads.
TEST_F(ItemCatalogueTest, ABrokenDefinitionIsLeftOutWithOneErrorNamingFileAndField) {
  // The field is both the entry to spoil and the name the error must give after
  // "InventoryItemSC."; says is a piece of the message, not the whole of it.
  struct Case {
    const char* what;
    const char* field;
    json value;  // null: the field is removed
    const char* says;
  };
  // The stack limit is tried twice because it fails for two reasons: -3 is refused as negative,
  // while 0 is refused with a demand for at least 1, on a definition that GoodDefinition marks
  // collectable.
  const Case cases[] = {
      {"unknown type name", "itemType", "Laser", "unknown value"},
      {"type number out of the list", "itemType", 42, "unknown value"},
      {"negative stack limit", "maxCountInSlot", -3, "must not be negative"},
      {"collectable without room", "maxCountInSlot", 0, "at least 1"},
      {"negative price", "itemPrice", -1, "must not be negative"},
      {"missing world template file", "itemWorldObject", "prefabs/items/NoSuchWorld.json",
       "cannot load"},
      {"no world template", "itemWorldObject", json(), "names no world template"},
      {"forgotten flag", "usable", json::value_t::discarded, "missing"},
      {"flag written as text", "isInventory", "yes", "expected true or false"},
      {"empty name", "itemName", "", "must not be empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases reuse the same two file names, so both the files and the loaded assets of the case
    // before have to go; otherwise an old Broken.json could be answered from memory. The sprite
    // and the template lie outside Resources and stay.
    std::filesystem::remove_all(folder / "Resources");
    engine::Assets::Clear();
    WriteItem("Good.json", GoodDefinition("Good"));
    json broken = GoodDefinition("Broken");
    // Discarded is a marker that no written value in the table can be mistaken for, and it erases
    // the entry. A plain json() is different: it is stored, and the file then holds the field with
    // null in it.
    if (c.value.is_discarded())
      broken.erase(c.field);
    else
      broken[c.field] = c.value;
    WriteItem("Broken.json", broken);

    ItemCatalogue catalogue = LoadItemCatalogue("Items");
    ASSERT_EQ(catalogue.items.size(), 1u);
    EXPECT_EQ(catalogue.items.front()->itemName, "Good");
    // Exactly one: a single bad field must not set off further complaints about the same file.
    ASSERT_EQ(catalogue.errors.size(), 1u);
    const std::string text = catalogue.errors.front().Text();
    EXPECT_NE(text.find("Resources/Items/Broken.json"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("InventoryItemSC.") + c.field), std::string::npos) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
}

// Covers two kinds of stranger: valid JSON of another type, and a file that is not JSON at all.
// Neither may count as a broken item definition.
TEST_F(ItemCatalogueTest, OtherAssetsInTheFolderAreSkippedQuietly) {
  WriteItem("Battery.json", GoodDefinition("Battery"));
  folder.Write("Resources/Items/Palette.json", R"({"type": "Material", "name": "x"})");
  folder.Write("Resources/Items/readme.txt", "not json");
  ItemCatalogue catalogue = LoadItemCatalogue("Items");
  EXPECT_TRUE(catalogue.errors.empty());
  ASSERT_EQ(catalogue.items.size(), 1u);
}

// The two files differ in nothing but their names. The error has to name B.json, so A.json is the
// one kept, and the loader must take A before B for this to hold.
TEST_F(ItemCatalogueTest, ASecondDefinitionOfOneNameIsLeftOut) {
  WriteItem("A.json", GoodDefinition("Battery"));
  WriteItem("B.json", GoodDefinition("Battery"));
  ItemCatalogue catalogue = LoadItemCatalogue("Items");
  ASSERT_EQ(catalogue.items.size(), 1u);
  ASSERT_EQ(catalogue.errors.size(), 1u);
  EXPECT_NE(catalogue.errors.front().Text().find("Resources/Items/B.json"), std::string::npos);
}

// Nothing has been written under Resources here, so the loader meets a missing folder and has to
// treat it as no items, not as an error.
TEST_F(ItemCatalogueTest, NoFolderGivesAnEmptyCatalogue) {
  ItemCatalogue catalogue = LoadItemCatalogue("Items");
  EXPECT_TRUE(catalogue.items.empty());
  EXPECT_TRUE(catalogue.errors.empty());
}

}  // namespace
}  // namespace game
