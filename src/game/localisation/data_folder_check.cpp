/*
 * Collects the tables of a data folder and the names looked up in them, and shapes both into the
 * inputs CheckTables works on. Reading does not throw away what was found when something fails:
 * each failure becomes a line in `problems`, and those lines lead the list of findings. The check
 * inputs hold the addresses of tables inside the LocalisationData they were built from, so that
 * object must outlive them.
 */
#include "game/localisation/data_folder_check.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"

#include "game/localisation/code_hint_names.h"
#include "game/localisation/hints_table_xml.h"
#include "game/localisation/texts_table_xml.h"

namespace game {

LocalisationData ReadLocalisationData(const std::filesystem::path& dataDir,
                                      const std::string& onlyScene) {
  LocalisationData data;
  data.tables = ReadTableFolder(dataDir);
  // Copied before any scene is read, so that scene problems are appended after those of the
  // tables.
  data.problems = data.tables.problems;
  if (onlyScene.empty()) {
    data.scenes = ScanScenes(dataDir, data.problems);
    return data;
  }
  const std::filesystem::path file = dataDir / "scenes" / (onlyScene + ".json");
  // The path relative to the data folder, used in messages only; `file` is what is opened.
  const std::string name = "scenes/" + onlyScene + ".json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    data.problems.push_back(name + ": no such scene");
    return data;
  }
  engine::Result<std::string> text = engine::ReadDataFile(file, engine::kMaxDataFileBytes, name);
  if (!text) {
    data.problems.push_back(text.error().Text());
    return data;
  }
  // With exceptions turned off by the last argument, malformed text comes back as a discarded
  // value, tested below.
  const nlohmann::json scene = nlohmann::json::parse(*text, nullptr, false);
  if (scene.is_discarded()) {
    data.problems.push_back("scenes/" + onlyScene + ".json: not readable as JSON");
    return data;
  }
  data.scenes.push_back(ScanSceneForTableUses(scene, "scenes/" + onlyScene + ".json"));
  return data;
}

std::vector<HintTableToCheck> HintTablesToCheck(const LocalisationData& data) {
  // substr(1) drops the leading slash: "/hints_multilanguage.xml" is reported as
  // "hints_multilanguage.xml".
  HintTableToCheck game{std::string(kHintsTableFile).substr(1), &data.tables.hints, {}};
  HintTableToCheck menu{std::string(kMenuHintsTableFile).substr(1), &data.tables.menuHints, {}};
  for (const CodeHintName& name : kCodeHintNames) {
    game.usedNames.push_back({std::string(name.name), std::string(name.usedBy)});
  }
  for (const SceneTableUses& scene : data.scenes) {
    // All names of a scene go to one table. Repeats are kept, so a name used by two scenes is
    // listed once for each use.
    std::vector<NameUse>& into = scene.usesMenuHints ? menu.usedNames : game.usedNames;
    into.insert(into.end(), scene.hintNames.begin(), scene.hintNames.end());
  }
  return {game, menu};
}

LabelTableToCheck LabelTableToCheckOf(const LocalisationData& data) {
  LabelTableToCheck labels{std::string(kTextsTableFile).substr(1), &data.tables.labels, {}};
  for (const SceneTableUses& scene : data.scenes) {
    labels.usedIds.insert(labels.usedIds.end(), scene.labelIds.begin(), scene.labelIds.end());
  }
  return labels;
}

std::vector<std::string> CheckLocalisationData(const LocalisationData& data,
                                               const FontCoverage* font) {
  std::vector<std::string> findings = data.problems;
  std::vector<std::string> more =
      CheckTables(HintTablesToCheck(data), LabelTableToCheckOf(data), font);
  findings.insert(findings.end(), more.begin(), more.end());
  return findings;
}

}  // namespace game
