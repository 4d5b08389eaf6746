#include "game/framework/save_controller.h"

#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/register.h"
#include "engine/nrbf/reader.h"
#include "game/framework/global_settings.h"
#include "game/framework/save_file.h"
#include "game/framework/save_hooks.h"
#include "game/framework/save_records_codec.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SaveController, "SaveController") {
  t.Op("Save", &SaveController::Save);
  t.Op("LoadIventoryDataToInventory", &SaveController::LoadIventoryDataToInventory);
  t.Op("LoadSceneObjects", &SaveController::LoadSceneObjects);
  t.Op("LoadStorylineObjects", &SaveController::LoadStorylineObjects);
  t.Op("LoadPlayerData", &SaveController::LoadPlayerData);
}

std::filesystem::path SaveController::BadFilePath() {
  std::filesystem::path bad = GlobalSettings::SaveFilePath();
  bad += ".bad";
  return bad;
}

void SaveController::SceneObjectsDataForSave() {
  const auto& source = SaveHooks::Get().sceneObjects;
  if (!source) return;
  if (auto list = source()) saveData.sceneObjectSaveDatas = std::move(*list);
}

void SaveController::StorylineObjectsForSave() {
  const auto& source = SaveHooks::Get().storylineObjects;
  if (!source) return;
  if (auto list = source()) saveData.storylineObjectSaveDatas = std::move(*list);
}

void SaveController::SaveDataForPlayerSave() {
  const auto& source = SaveHooks::Get().playerTransform;
  engine::Transform* player = source ? source() : nullptr;
  if (!player) return;
  PlayerSaveData record;
  StorePose(*player, record);
  record.playerParentTransformName = "";
  saveData.playerSaveData = std::move(record);
}

void SaveController::Save() {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!EncodeSaveData(saveData, bytes, &error) ||
      !WriteFileAtomically(GlobalSettings::SaveFilePath(), bytes, flushToDisk, &error)) {
    engine::Debug::Log("save.dat not written, the previous save is kept: " + error);
  }
}

bool SaveController::Load() {
  const std::filesystem::path path = GlobalSettings::SaveFilePath();
  std::vector<std::uint8_t> bytes;
  std::string error;
  const ReadFileStatus status =
      ReadWholeFile(path, engine::nrbf::ReadLimits{}.maxInputBytes, bytes, &error);
  if (status == ReadFileStatus::Missing) {
    engine::Debug::Log("save.dat File Not Found!!!");
    return false;
  }
  if (status == ReadFileStatus::Failed) {
    // The file may be sound and the fault passing (permissions, a disk error): leave it.
    engine::Debug::Log("save.dat could not be read: " + error);
    return false;
  }
  SaveData loaded;
  if (status == ReadFileStatus::TooLarge || !DecodeSaveData(bytes, loaded, &error)) {
    // Keep the player's file for a maintainer rather than overwriting it with a fresh game.
    std::error_code ec;
    std::filesystem::rename(path, BadFilePath(), ec);
    engine::Debug::Log(
        "save.dat could not be decoded (" + error + "); " +
        (ec ? "it could not be kept aside: " + ec.message() : std::string("kept as save.dat.bad")));
    return false;
  }
  saveData = std::move(loaded);
  engine::Debug::Log("save.dat File Loaded!!!");
  StopRoutine(loadRoutine_);
  loadRoutine_ = StartRoutine(LoadCor());
  return true;
}

engine::Routine SaveController::LoadCor() {
  // The quests are restarted by the caller in this frame; the rest waits until the scene's
  // services have registered and run their first frame.
  co_await engine::Wait::NextFrame();
  co_await engine::Wait::EndOfFrame();
  LoadIventoryDataToInventory();
  LoadSceneObjects();
  LoadStorylineObjects();
  LoadPlayerData();
}

void SaveController::LoadIventoryDataToInventory() {
  if (const auto& step = SaveHooks::Get().restoreInventory) step(saveData.inventoryObjectSaveDatas);
}

void SaveController::LoadSceneObjects() {
  if (const auto& step = SaveHooks::Get().restoreSceneObjects) step(saveData.sceneObjectSaveDatas);
}

void SaveController::LoadStorylineObjects() {
  if (const auto& step = SaveHooks::Get().restoreStorylineObjects)
    step(saveData.storylineObjectSaveDatas);
}

void SaveController::LoadPlayerData() {
  if (const auto& step = SaveHooks::Get().restorePlayer) step(saveData.playerSaveData);
}

}  // namespace game
