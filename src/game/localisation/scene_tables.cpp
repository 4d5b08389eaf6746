#include "game/localisation/scene_tables.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/localisation/table_file.h"

namespace game {

namespace {

void LogFailure(const std::string& file, const TableResult& result) {
  engine::Debug::Log(file.substr(1) + ": " + result.message + " (" + result.detail + ")");
}

}  // namespace

SceneTables& SceneTables::Current() {
  return engine::World::Current().GetService<SceneTables>();
}

const TextsDocument& SceneTables::Texts() {
  if (!texts_) {
    texts_.emplace();
    const std::string path = engine::Application::dataPath().string() + kTextsTableFile;
    std::string xml;
    TableResult result = ReadTableFile(path, xml);
    if (result) result = ParseTextsTable(xml, *texts_);
    if (!result) LogFailure(kTextsTableFile, result);
  }
  return *texts_;
}

const HintsDocument& SceneTables::Hints(const std::string& file) {
  auto found = hints_.find(file);
  if (found != hints_.end()) return found->second;
  HintsDocument& document = hints_[file];
  const std::string path = engine::Application::dataPath().string() + file;
  std::string xml;
  TableResult result = ReadTableFile(path, xml);
  if (result) result = ParseHintsTable(xml, document);
  if (!result) LogFailure(file, result);
  return document;
}

void SceneTables::OnSceneUnloaded() {
  texts_.reset();
  hints_.clear();
}

bool ApplySceneTexts(LocalizationForText& record, const std::string& uID) {
  if (uID.empty()) return true;  // a label nobody has given an id yet
  PrepareLabelRecord(record, uID);
  const TableResult result = LoadTextsTable(SceneTables::Current().Texts(), {&record},
                                            {{&record, {}}}, {}, TextsLoadMode::kSceneStart);
  if (!result) LogFailure(kTextsTableFile, result);
  return result.ok;
}

bool ApplySceneHints(std::vector<PopUp>& popUps, const std::string& file) {
  const TableResult result = LoadHintsTable(SceneTables::Current().Hints(file), popUps, {});
  if (!result) LogFailure(file, result);
  return result.ok;
}

}  // namespace game
