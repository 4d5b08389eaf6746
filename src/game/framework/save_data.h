#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The records of a game in progress, as "save.dat" holds them. Class names, member names and
// member order are part of the file format (see save_records_codec.h): rename nothing.
//
// Record references that may be absent are std::optional; lists are vectors of records. The
// file may also spell a null string, a null list or a null list entry; they read as "", an
// empty list and no entry, which is what every consumer of these records treats them as.
namespace game {

// One active quest.
struct QuestData {
  std::string questName;
  std::string code;    // the code attached to the quest, or empty
  bool isRGB = false;  // the code is a colour code
};

struct QuestSaveData {
  std::vector<QuestData> questNames;  // the active quests, in the storyline's order
};

struct CompletedQuestSaveData {
  std::vector<std::string> questNames;  // names of completed quests
};

// One occupied inventory slot.
struct InventoryObjectSaveData {
  std::string itemName;
  std::int32_t quantity = 0;
  std::int32_t chargeLevel = 0;  // 0 when the item is not rechargeable
};

// One loose inventory-capable item in the world.
struct SceneObjectSaveData {
  std::string itemName;
  std::string parentTransformName;  // always written empty
  std::int32_t chargeLevel = 0;
  float vector3_X = 0, vector3_Y = 0, vector3_Z = 0;
  float quaternion_x = 0, quaternion_y = 0, quaternion_z = 0, quaternion_w = 1;
};

struct PlayerSaveData {
  float vector3_X = 0, vector3_Y = 0, vector3_Z = 0;
  float quaternion_x = 0, quaternion_y = 0, quaternion_z = 0, quaternion_w = 1;
  std::string playerParentTransformName;  // always written empty
};

// One authored storyline object.
struct StorylineObjectSaveData {
  std::string itemID;
  std::string parentTransformName;  // always written empty
  float vector3_X = 0, vector3_Y = 0, vector3_Z = 0;
  float quaternion_x = 0, quaternion_y = 0, quaternion_z = 0, quaternion_w = 1;
};

// The root record.
struct SaveData {
  std::optional<QuestSaveData> activeQuests;              // absent until the storyline first saves
  std::optional<CompletedQuestSaveData> completedQuests;  // absent until the storyline first saves
  std::vector<InventoryObjectSaveData> inventoryObjectSaveDatas;
  std::vector<SceneObjectSaveData> sceneObjectSaveDatas;
  std::vector<StorylineObjectSaveData> storylineObjectSaveDatas;
  std::optional<PlayerSaveData> playerSaveData;  // absent until first filled
};

}  // namespace game
