/*
 * Parses the texts and hints tables on first request, keeps them until the scene unloads, and
 * fills label and hint records from them. ApplySceneTexts and ApplySceneHints reach the service
 * through Current(), take a document from it and hand it to the table loaders. Texts() also builds
 * the id index from which TextsFor() cuts one label's share, so document and index are filled and
 * cleared together.
 */
#include "game/localisation/scene_tables.h"

#include <utility>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/localisation/table_file.h"

namespace game {

namespace {

// `file` must not be empty: its first character is dropped for the log, and substr(1) throws on an
// empty string.
void LogFailure(const std::string& file, const engine::Error& error) {
  engine::Debug::Log(file.substr(1) + ": " + error.message + " (" + error.place + ")");
}

template <class Document>
Document ReadDocument(const std::string& file, engine::Result<Document> (*parse)(std::string&&)) {
  const std::string path = engine::Application::dataPath().string() + file;
  engine::Result<std::string> xml = ReadTableFile(path);
  engine::Result<Document> document =
      xml ? parse(std::move(*xml)) : engine::Result<Document>(xml.error());
  if (!document) {
    LogFailure(file, document.error());
    // The empty document is cached like a good one, so a failed read is not tried or logged again
    // until the scene unloads.
    return Document{};
  }
  return std::move(document).value();
}

}  // namespace

SceneTables& SceneTables::Current() {
  return engine::World::Current().GetService<SceneTables>();
}

const TextsDocument& SceneTables::Texts() {
  if (!texts_) {
    texts_ = ReadDocument(kTextsTableFile, &ParseTextsTable);
    for (std::size_t i = 0; i < texts_->labels.size(); ++i) {
      const TextsDocument::Label& label = texts_->labels[i];
      if (label.id) {
        textsById_[*label.id].push_back(i);
      } else if (!firstLabelWithoutId_) {
        firstLabelWithoutId_ = i;
      }
    }
  }
  return *texts_;
}

TextsDocument SceneTables::TextsFor(const std::string& id) {
  const TextsDocument& all = Texts();
  TextsDocument part;
  part.rootFound = all.rootFound;
  // With the ids a, b, none, a and a request for a, `end` is 2: node 0 is taken, node 3 is not,
  // and node 2 is appended last.
  const std::size_t end = firstLabelWithoutId_.value_or(all.labels.size());
  if (auto found = textsById_.find(id); found != textsById_.end()) {
    for (std::size_t i : found->second) {
      if (i < end) part.labels.push_back(all.labels[i]);
    }
  }
  if (firstLabelWithoutId_) part.labels.push_back(all.labels[*firstLabelWithoutId_]);
  return part;
}

const HintsDocument& SceneTables::Hints(const std::string& file) {
  auto found = hints_.find(file);
  if (found != hints_.end()) return found->second;
  // A std::map keeps references to its elements valid when others are inserted, so documents
  // handed out earlier survive this.
  return hints_[file] = ReadDocument(file, &ParseHintsTable);
}

void SceneTables::OnSceneUnloaded() {
  texts_.reset();
  // The index holds positions in texts_ and Texts() only appends to it, so stale positions would
  // mix with those of the next table.
  textsById_.clear();
  firstLabelWithoutId_.reset();
  hints_.clear();
}

bool ApplySceneTexts(LocalizationForText& record, const std::string& uID) {
  if (uID.empty()) return true;  // a label nobody has given an id yet
  PrepareLabelRecord(record, uID);
  const engine::Result<void> result =
      LoadTextsTable(SceneTables::Current().TextsFor(uID), {&record}, {{&record, {}}}, {},
                     TextsLoadMode::kSceneStart);
  if (!result) LogFailure(kTextsTableFile, result.error());
  return result.ok();
}

bool ApplySceneHints(std::vector<PopUp>& popUps, const std::string& file) {
  const engine::Result<void> result =
      LoadHintsTable(SceneTables::Current().Hints(file), popUps, {});
  if (!result) LogFailure(file, result.error());
  return result.ok();
}

}  // namespace game
