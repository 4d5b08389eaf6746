#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/localisation/table_check.h"

namespace game {

// What one scene file needs of the localisation tables.
struct SceneTableUses {
  std::string scene;               // "scenes/Game.json", for the findings
  bool usesMenuHints = false;      // the scene holds the menu's hint table
  std::vector<NameUse> hintNames;  // names the scene's fields look up
  std::vector<NameUse> labelIds;   // uIDs of the scene's localised labels
};

// Collects the table names a scene's data refers to: every field whose name says it
// holds hint names (…PopUpName, …PopUpNames, charName) or quest names (…questName…,
// the quest book's entries and every trigger's, dialog's or script's), every hint of a hint
// component's own list (popUps) and the uID of every localised label. A scene that mentions
// PopUpMassagesMenu uses the menu table.
SceneTableUses ScanSceneForTableUses(const nlohmann::json& scene, const std::string& sceneName);

// Reads and scans every scene under `dataDir`/scenes and every prefab under
// `dataDir`/prefabs; a file that is not JSON is reported in `problems`.
std::vector<SceneTableUses> ScanScenes(const std::filesystem::path& dataDir,
                                       std::vector<std::string>& problems);

}  // namespace game
