#include "game/localisation/scene_table_uses.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"

namespace game {

namespace {

bool NamesHints(const std::string& key) {
  std::string lower(key.size(), ' ');
  std::transform(key.begin(), key.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // A quest's name is also the name of the hint that describes it.
  return lower.find("popupname") != std::string::npos || key == "charName" ||
         lower.find("questname") != std::string::npos || lower.ends_with("quest");
}

void AddNames(const nlohmann::json& value, const std::string& usedBy, std::vector<NameUse>& out) {
  if (value.is_string()) {
    const std::string& name = value.get_ref<const std::string&>();
    if (!name.empty()) out.push_back({name, usedBy});
  } else if (value.is_array()) {
    for (const nlohmann::json& item : value) {
      if (item.is_string()) AddNames(item, usedBy, out);
    }
  }
}

// The named field of every object directly in the array `list`.
void AddFieldOfEach(const nlohmann::json& list, const char* field, const std::string& usedBy,
                    std::vector<NameUse>& out) {
  if (!list.is_array()) return;
  for (const nlohmann::json& item : list) {
    if (item.is_object() && item.contains(field)) AddNames(item[field], usedBy, out);
  }
}

// Walks the scene without recursion on the C++ stack, so that no scene, however
// deeply nested, can exhaust it.
void Walk(const nlohmann::json& root, SceneTableUses& uses) {
  struct Item {
    const nlohmann::json* value;
    std::string path;
  };
  std::vector<Item> pending = {{&root, ""}};
  while (!pending.empty()) {
    Item item = std::move(pending.back());
    pending.pop_back();
    const nlohmann::json& value = *item.value;
    if (value.is_string() && value.get_ref<const std::string&>() == "PopUpMassagesMenu") {
      uses.usesMenuHints = true;  // a type name in a list of component types
    }
    if (value.is_array()) {
      for (std::size_t i = value.size(); i-- > 0;) {
        pending.push_back({&value[i], item.path + "[" + std::to_string(i) + "]"});
      }
      continue;
    }
    if (!value.is_object()) continue;
    for (auto it = value.begin(); it != value.end(); ++it) {
      const std::string& key = it.key();
      const std::string path = item.path.empty() ? key : item.path + "." + key;
      const std::string usedBy = uses.scene + ": " + path;
      if (key == "PopUpMassagesMenu" ||
          (it.value().is_string() &&
           it.value().get_ref<const std::string&>() == "PopUpMassagesMenu")) {
        uses.usesMenuHints = true;
      }
      if (NamesHints(key)) AddNames(it.value(), usedBy, uses.hintNames);
      if (key == "popUps") AddFieldOfEach(it.value(), "name", usedBy, uses.hintNames);
      if (key == "uID") AddNames(it.value(), usedBy, uses.labelIds);
      if (it.value().is_structured()) pending.push_back({&it.value(), path});
    }
  }
}

}  // namespace

SceneTableUses ScanSceneForTableUses(const nlohmann::json& scene, const std::string& sceneName) {
  SceneTableUses uses;
  uses.scene = sceneName;
  Walk(scene, uses);
  return uses;
}

std::vector<SceneTableUses> ScanScenes(const std::filesystem::path& dataDir,
                                       std::vector<std::string>& problems) {
  // Prefabs carry components (and their hint names) into the scenes that place them.
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  if (std::filesystem::is_directory(dataDir / "scenes", ec)) {
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / "scenes", ec)) {
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
  }
  if (std::filesystem::is_directory(dataDir / "prefabs", ec)) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(dataDir / "prefabs", ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".json") {
        files.push_back(entry.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<SceneTableUses> scenes;
  for (const std::filesystem::path& file : files) {
    const std::string name = std::filesystem::relative(file, dataDir, ec).generic_string();
    // A folder or an unreadable file where a scene should be is a finding, not an abort.
    engine::Result<std::string> text = engine::ReadDataFile(file, engine::kMaxDataFileBytes, name);
    if (!text) {
      problems.push_back(text.error().Text());
      continue;
    }
    nlohmann::json scene = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (scene.is_discarded()) {
      problems.push_back(name + ": not readable as JSON");
      continue;
    }
    scenes.push_back(ScanSceneForTableUses(scene, name));
  }
  return scenes;
}

}  // namespace game
