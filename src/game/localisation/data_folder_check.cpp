#include "game/localisation/data_folder_check.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/localisation/code_hint_names.h"
#include "game/localisation/hints_table_xml.h"
#include "game/localisation/texts_table_xml.h"

namespace game {

LocalisationData ReadLocalisationData(const std::filesystem::path& dataDir,
                                      const std::string& onlyScene) {
  LocalisationData data;
  data.tables = ReadTableFolder(dataDir);
  data.problems = data.tables.problems;
  if (onlyScene.empty()) {
    data.scenes = ScanScenes(dataDir, data.problems);
    return data;
  }
  const std::filesystem::path file = dataDir / "scenes" / (onlyScene + ".json");
  std::ifstream in(file);
  if (!in) {
    data.problems.push_back("scenes/" + onlyScene + ".json: no such scene");
    return data;
  }
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_discarded()) {
    data.problems.push_back("scenes/" + onlyScene + ".json: not readable as JSON");
    return data;
  }
  data.scenes.push_back(ScanSceneForTableUses(scene, "scenes/" + onlyScene + ".json"));
  return data;
}

std::vector<HintTableToCheck> HintTablesToCheck(const LocalisationData& data) {
  HintTableToCheck game{std::string(kHintsTableFile).substr(1), &data.tables.hints, {}};
  HintTableToCheck menu{std::string(kMenuHintsTableFile).substr(1), &data.tables.menuHints, {}};
  for (const CodeHintName& name : kCodeHintNames) {
    game.usedNames.push_back({std::string(name.name), std::string(name.usedBy)});
  }
  for (const SceneTableUses& scene : data.scenes) {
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
