#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "game/framework/save_data.h"
#include "game/framework/singletone.h"

namespace game {

// Holds the game in progress in memory and writes it to "save.dat" whenever a part of the
// game asks. The other parts refresh one branch of `saveData` at a time and then call Save();
// a continued game calls Load(), whose routine hands each branch back to the service that
// owns it (see SaveHooks).
class SaveController : public Singletone<SaveController> {
 public:
  // The whole tree: starts with empty lists and no quests or player, replaced on load.
  SaveData saveData;
  // Benchmarks turn this off to measure a save without waiting for the disk.
  bool flushToDisk = true;

  // ----- branch refreshers (none writes the file)

  // A new inventory list: one entry per slot, in bar order, for each slot that holds an item.
  // `slots` is the inventory bar's list of slots (pointers or references to objects with
  // isEmpty, slotItemScObj->itemName, itemCount and chargeCount).
  template <class Slots>
  void InventoryDataForSave(const Slots& slots);
  // A new list of the loose items in the world.
  void SceneObjectsDataForSave();
  // A new list of the storyline objects with their poses.
  void StorylineObjectsForSave();
  // A new player record from the player's current position and rotation.
  void SaveDataForPlayerSave();

  // ----- the file

  // Writes the whole tree to "save.dat". The old file stays whole until the new one is
  // complete on disk; a failure is logged and keeps the old file.
  //
  // A saved game is never replaced by a tree that did not come from it: while this service has
  // neither loaded the file nor seen it absent (a new game deletes it), Save() writes nothing
  // and says so once in the log. A scene that never continues the game (a test street, an
  // intro run after the progress keys were lost) thus leaves the player's game alone.
  void Save();
  // Reads "save.dat" into `saveData` and starts the load routine. False, with `saveData` kept,
  // when there is no file; when it cannot be read (it stays where it is: the fault may pass);
  // or when it cannot be decoded (it is then kept as "save.dat.bad"). Bytes after the end of
  // the saved message are ignored with one log line.
  bool Load();

  // ----- restore steps, run by the load routine in this order; they hand out the tree Load()
  // decoded (until the routine has run), so refreshes and saves made meanwhile change nothing
  // of what is restored. Called on their own they hand out `saveData`.

  void LoadIventoryDataToInventory();
  void LoadSceneObjects();
  void LoadStorylineObjects();
  void LoadPlayerData();

  // Copies a transform's world position and rotation into a record's pose members.
  template <class Record>
  static void StorePose(const engine::Transform& transform, Record& record);

  static std::filesystem::path BadFilePath();

 private:
  engine::Routine LoadCor();
  // What the restore steps hand out.
  const SaveData& RestoreSource() const { return loaded_ ? *loaded_ : saveData; }
  // True when a write cannot cost a saved game; see Save().
  bool MayReplaceFile();

  engine::RoutineHandle loadRoutine_;
  std::optional<SaveData> loaded_;  // the decoded tree, until the load routine has run
  bool fileIsOurs_ = false;         // loaded, or seen absent, by this service
  bool refusalLogged_ = false;
  std::vector<std::uint8_t> bytes_;  // reused by every Save()
};

template <class Slots>
void SaveController::InventoryDataForSave(const Slots& slots) {
  std::vector<InventoryObjectSaveData> list;
  for (const auto& entry : slots) {
    const auto& slot = *entry;
    if (slot.isEmpty || !slot.slotItemScObj) continue;
    list.push_back({slot.slotItemScObj->itemName, slot.itemCount, slot.chargeCount});
  }
  saveData.inventoryObjectSaveDatas = std::move(list);
}

template <class Record>
void SaveController::StorePose(const engine::Transform& transform, Record& record) {
  engine::Vector3 p = transform.position();
  engine::Quaternion q = transform.rotation();
  record.vector3_X = p.x;
  record.vector3_Y = p.y;
  record.vector3_Z = p.z;
  record.quaternion_x = q.x;
  record.quaternion_y = q.y;
  record.quaternion_z = q.z;
  record.quaternion_w = q.w;
}

}  // namespace game
