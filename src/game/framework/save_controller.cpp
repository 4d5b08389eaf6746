/*
 * Saves the game to one file and restores it, while guarding a save that has not been read. The
 * collecting methods copy live state through SaveHooks into saveData; Save writes what is there
 * and does not call them, so they have to run first. Load decodes the file and starts LoadCor,
 * which passes the records to the restore hooks once the scene is up. fileIsOurs_ joins the two
 * directions: Save writes only after a load has succeeded, the file was found missing, or an
 * undecodable one was moved aside.
 */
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
  // Appends to the whole name, giving "save.dat.bad"; replacing the extension would lose ".dat".
  bad += ".bad";
  return bad;
}

void SaveController::SceneObjectsDataForSave() {
  const auto& source = SaveHooks::Current().sceneObjects;
  if (!source) return;
  // A hook that returns nothing leaves the list already in saveData, such as the one last loaded,
  // to be written back. A list that is present but empty does replace it.
  if (auto list = source()) saveData.sceneObjectSaveDatas = std::move(*list);
}

void SaveController::StorylineObjectsForSave() {
  const auto& source = SaveHooks::Current().storylineObjects;
  if (!source) return;
  if (auto list = source()) saveData.storylineObjectSaveDatas = std::move(*list);
}

void SaveController::SaveDataForPlayerSave() {
  const auto& source = SaveHooks::Current().playerTransform;
  engine::Transform* player = source ? source() : nullptr;
  // With no player in the scene, the record from the last load or collection stays.
  if (!player) return;
  PlayerSaveData record;
  StorePose(*player, record);
  record.playerParentTransformName = "";
  saveData.playerSaveData = std::move(record);
}

bool SaveController::MayReplaceFile() {
  if (fileIsOurs_) return true;
  // No file: nothing to lose (a new game has deleted it, or there never was one), and from
  // here on the file holds this game. An error asking counts as a file being there.
  std::error_code ec;
  // exists() also gives false when it fails, so ec is what tells a missing file from one that
  // could not be checked.
  if (!std::filesystem::exists(GlobalSettings::SaveFilePath(), ec) && !ec) {
    fileIsOurs_ = true;
    return true;
  }
  // Repeated saves would repeat the message, so it is logged once.
  if (!refusalLogged_) {
    refusalLogged_ = true;
    engine::Debug::Log(
        "save.dat not written: this game has not loaded it and no new game has started, so the "
        "saved game is kept");
  }
  return false;
}

void SaveController::Save() {
  if (!MayReplaceFile()) return;
  engine::Result<void> written = EncodeSaveData(saveData, bytes_);
  // Runs only if the encoding succeeded, so a failed encoding does not touch the file on disk.
  if (written) written = WriteFileAtomically(GlobalSettings::SaveFilePath(), bytes_, flushToDisk);
  if (!written)
    engine::Debug::Log("save.dat not written, the previous save is kept: " +
                       written.error().Text());
}

bool SaveController::Load() {
  const std::filesystem::path path = GlobalSettings::SaveFilePath();
  engine::Result<FileBytes> file = ReadWholeFile(path, engine::nrbf::ReadLimits{}.maxInputBytes);
  if (!file) {
    // The file may be sound and the fault passing (permissions, a disk error): leave it.
    engine::Debug::Log("save.dat could not be read: " + file.error().Text());
    // fileIsOurs_ is left alone, so a file that could not be read is not overwritten by the next
    // Save.
    return false;
  }
  if (file->state == FileBytes::State::Missing) {
    engine::Debug::Log("save.dat File Not Found!!!");
    // There is no earlier game to lose, so the first Save may create the file.
    fileIsOurs_ = true;
    return false;
  }
  // A file over the limit is turned into a decoding error, so it takes the same path below and is
  // moved aside as well.
  engine::Result<DecodedSave> decoded =
      file->state == FileBytes::State::TooLarge
          ? engine::MakeError("the file is " + std::to_string(file->size) +
                              " bytes, more than the limit of " +
                              std::to_string(engine::nrbf::ReadLimits{}.maxInputBytes))
          : DecodeSaveData(file->bytes);
  if (!decoded) {
    // Keep the player's file for a maintainer rather than overwriting it with a fresh game.
    std::error_code ec;
    std::filesystem::rename(path, BadFilePath(), ec);
    // Only a successful rename frees the path. If it fails, the player's file still lies there and
    // Save goes on refusing.
    if (!ec) fileIsOurs_ = true;
    engine::Debug::Log(
        "save.dat could not be decoded (" + decoded.error().Text() + "); " +
        (ec ? "it could not be kept aside: " + ec.message() : std::string("kept as save.dat.bad")));
    return false;
  }
  if (decoded->trailingBytes > 0)
    engine::Debug::Log("save.dat has " + std::to_string(decoded->trailingBytes) +
                       " bytes after the end of the saved game; they are ignored");
  // The copy has to come before the move, which empties decoded->data. It is kept apart because
  // the restore runs at least a frame later, and the collecting methods may have replaced lists in
  // saveData by then.
  loaded_ = decoded->data;
  saveData = std::move(decoded->data);
  fileIsOurs_ = true;
  engine::Debug::Log("save.dat File Loaded!!!");
  // A second Load drops a restore still waiting from the first, which would otherwise run the
  // steps as well and clear the newer loaded_.
  StopRoutine(loadRoutine_);
  loadRoutine_ = StartRoutine(LoadCor());
  return true;
}

engine::Routine SaveController::LoadCor() {
  // The quests are restarted by the caller in this frame; the rest waits until the scene's
  // services have registered and run their first frame.
  co_await engine::Wait::NextFrame();
  co_await engine::Wait::EndOfFrame();
  // The player comes last, after the inventory, scene objects and storyline objects. A step whose
  // hook is not set is skipped.
  LoadIventoryDataToInventory();
  LoadSceneObjects();
  LoadStorylineObjects();
  LoadPlayerData();
  // The loaded copy is dropped only once the four steps have run.
  loaded_.reset();
}

void SaveController::LoadIventoryDataToInventory() {
  if (const auto& step = SaveHooks::Current().restoreInventory)
    step(RestoreSource().inventoryObjectSaveDatas);
}

void SaveController::LoadSceneObjects() {
  if (const auto& step = SaveHooks::Current().restoreSceneObjects)
    step(RestoreSource().sceneObjectSaveDatas);
}

void SaveController::LoadStorylineObjects() {
  if (const auto& step = SaveHooks::Current().restoreStorylineObjects)
    step(RestoreSource().storylineObjectSaveDatas);
}

void SaveController::LoadPlayerData() {
  if (const auto& step = SaveHooks::Current().restorePlayer) step(RestoreSource().playerSaveData);
}

}  // namespace game
