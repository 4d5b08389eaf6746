// Continue in the real game scene: the storyline loads the save and the bar comes back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/data/scene_manager.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/framework/global_settings.h"
#include "game/framework/save_data.h"
#include "game/framework/save_file.h"
#include "game/framework/save_records_codec.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/inventory/inventory_ui.h"
#include "support/world_fixture.h"

namespace game {
namespace {

// Puts a hand-made save file on disk, loads the authored game scene over it and reads the restored
// slots off the bar. Nothing here calls the load of the save itself, so the order matters: the
// preference and the file come first, then the scene, then the frames in which the restore runs.
class GameSceneContinue : public testing_support::WorldTest {
 protected:
  GameSceneContinue() { engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR); }
};

TEST_F(GameSceneContinue, TheBarComesBackWithItsStacksAndCharge) {
  engine::Preferences::SetInt("IntroComplete", 1);
  SaveData data;
  data.inventoryObjectSaveDatas = {{"RedAccessCard", 1, 0},
                                   {"Battery", 3, 0},
                                   {"ElectroWeapon", 1, 4},
                                   {"Lantern", 2, 0},  // no longer in the catalogue
                                   {"Money", 250, 0}};
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodeSaveData(data, bytes));
  ASSERT_TRUE(WriteFileAtomically(GlobalSettings::SaveFilePath(), bytes, true));

  ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("Game")));
  // The restore runs in frames after the scene load, not inside it, so the slots can't be checked
  // straight away.
  Step(3);
  InventoryUI* bar = InventoryUI::Instance();
  ASSERT_NE(bar, nullptr);
  const std::vector<std::pair<const char*, int>> expected = {
      {"RedAccessCard", 1}, {"Battery", 3}, {"ElectroWeapon", 1}, {"Money", 250}};
  // A skipped record leaves no gap: Money is the fifth record saved but is expected in slot 3,
  // right behind the weapon, which leaves slot 4 empty.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const InventoryUISlot& slot = *bar->inventoryUISlots.at(i);
    ASSERT_FALSE(slot.isEmpty) << i;
    EXPECT_EQ(slot.slotItemScObj->itemName, expected[i].first);
    EXPECT_EQ(slot.itemCount, expected[i].second);
  }
  EXPECT_EQ(bar->inventoryUISlots[2]->chargeCount, 4);
  EXPECT_EQ(bar->inventoryUISlots[3]->itemCounter->text, "250");
  EXPECT_TRUE(bar->inventoryUISlots[4]->isEmpty);
  EXPECT_EQ(log.Count("'Lantern'"), 1);
}

}  // namespace
}  // namespace game
