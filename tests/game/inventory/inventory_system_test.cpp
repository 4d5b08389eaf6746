// The inventory model's start: the catalogue from the data folder, and the full save a new game
// writes one frame after its start (a continued game writes none).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "bar_fixture.h"
#include "engine/core/application.h"
#include "engine/prefs/preferences.h"
#include "game/framework/global_settings.h"
#include "game/framework/save_controller.h"
#include "game/inventory/inventory_system.h"

namespace game {
namespace {

// Starts an InventorySystem in a small world built in code, over the shipped data folder, and
// looks at what its first frames leave behind. The save tests make a SaveController and a two-slot
// bar before the inventory, then step frames and ask the disk for the save file. IntroComplete
// tells a continued game from a new one and is set before the inventory is added, as
// afterStartSaveNeeded is read right after AddComponent.
class InventoryStart : public BarTest {
 protected:
  InventoryStart() { engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR); }
  bool SaveExists() { return std::filesystem::exists(GlobalSettings::SaveFilePath()); }
};

TEST_F(InventoryStart, ANewGameWritesAFullSaveOneFrameAfterItsStart) {
  Make("Save")->AddComponent<SaveController>();
  BuildBar({"Slot1", "Slot2"});
  InventorySystem* inventory = Make("Inventory")->AddComponent<InventorySystem>();
  EXPECT_TRUE(inventory->afterStartSaveNeeded);
  Step();  // the first frame: Start, the routine waits a frame
  EXPECT_FALSE(SaveExists());
  Step();
  EXPECT_TRUE(SaveExists());
}

TEST_F(InventoryStart, AContinuedGameWritesNoStartUpSave) {
  engine::Preferences::SetInt("IntroComplete", 1);
  Make("Save")->AddComponent<SaveController>();
  BuildBar({"Slot1", "Slot2"});
  InventorySystem* inventory = Make("Inventory")->AddComponent<InventorySystem>();
  EXPECT_FALSE(inventory->afterStartSaveNeeded);
  // Goes well past the second frame, where a new game has its save.
  Step(5);
  EXPECT_FALSE(SaveExists());
}

TEST_F(InventoryStart, TheShippedCatalogueHasEveryItemType) {
  InventorySystem* inventory = Make("Inventory")->AddComponent<InventorySystem>();
  for (ItemType type :
       {ItemType::YellowKeyCard, ItemType::RedKeyCard, ItemType::BlueKeyCard, ItemType::Battery,
        ItemType::ElectroWeapon, ItemType::EnrgyDrink, ItemType::Note, ItemType::Other,
        ItemType::Money, ItemType::FoodPack, ItemType::ElectromagneticTrap}) {
    auto found = std::find_if(inventory->itemsList.begin(), inventory->itemsList.end(),
                              [&](const auto& item) { return item->itemType == type; });
    EXPECT_NE(found, inventory->itemsList.end()) << static_cast<int>(type);
  }
  // Counted by name, so a missing or extra card fails here even when each type above was found.
  int accessCards = 0;
  for (const auto& item : inventory->itemsList)
    if (item->itemName.find("Access") != std::string::npos) ++accessCards;
  EXPECT_EQ(accessCards, 3);
  // A definition the loader refused is missing from itemsList without a trace there; the log line
  // gives it away.
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find("Item definition left out"), std::string::npos) << line;
}

}  // namespace
}  // namespace game
