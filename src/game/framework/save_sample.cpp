/*
 * Fills each list in its own loop from the index and fixed literals, with no clock or random
 * source, so two calls build equal trees. Names and codes cycle by remainder, which mixes filled,
 * empty and zero values in the result.
 */
#include "game/framework/save_sample.h"

#include <string>

namespace game {

SaveData SampleSaveData() {
  static const char* const kItems[] = {
      "YellowKeyCard", "RedKeyCard", "BlueKeyCard", "Battery",  "ElectroWeapon",
      "EnrgyDrink",    "Note",       "Money",       "FoodPack", "ElectromagneticTrap"};
  SaveData d;
  d.activeQuests = QuestSaveData{};
  d.completedQuests = CompletedQuestSaveData{};
  for (int i = 0; i < 20; ++i) {
    // i = 4 gives "1148" (1000 + 37 * 4), i = 5 gives "RGBY", and i = 6 and 7 give an empty code.
    std::string code = i % 4 == 0 ? std::to_string(1000 + 37 * i) : (i % 4 == 1 ? "RGBY" : "");
    d.activeQuests->questNames.push_back({"Quest" + std::to_string(i + 21), code, i % 4 == 1});
    d.completedQuests->questNames.push_back("Quest" + std::to_string(i + 1));
  }
  for (int i = 0; i < 40; ++i)
    d.inventoryObjectSaveDatas.push_back({kItems[i % 10], 1 + i % 5, i % 10 == 4 ? 3 : 0});
  for (int i = 0; i < 70; ++i) {
    float f = static_cast<float>(i);
    d.sceneObjectSaveDatas.push_back({kItems[i % 10], "", i % 10 == 4 ? 2 : 0, 12.5f + f, 0.25f * f,
                                      -40.0f + 1.5f * f, 0, 0.38268343f, 0, 0.92387953f});
  }
  for (int i = 0; i < 30; ++i) {
    float f = static_cast<float>(i);
    // The number stays at four digits, 1000 to 1029, so each id is distinct and of equal length.
    d.storylineObjectSaveDatas.push_back(
        {"7c9e6679-7425-40de-944b-e07fc1f9" + std::to_string(1000 + i), "", -3.0f * f, 1.0f,
         2.0f * f, 0, 0.70710677f, 0, 0.70710677f});
  }
  d.playerSaveData = PlayerSaveData{24.5f, 1.08f, -12.75f, 0, 0.9238795f, 0, 0.38268343f, ""};
  return d;
}

}  // namespace game
