/*
 * Moves the hint and label tables between memory and files that can be edited outside the game.
 * Export, import and normalising share two selectors, HintTablesOf and LabelsOf, which turn a
 * scene name into the tables and records concerned; an empty name selects everything. Export and
 * normalising first call AddMissingEntries, so names in use without an entry get one. Import
 * gathers the problems of all files found and applies nothing if there are any.
 */
#include "game/localisation/authoring_tools.h"

#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "game/localisation/hint_table.h"
#include "game/localisation/hints_table_xml.h"
#include "game/localisation/import_check.h"
#include "game/localisation/table_file.h"
#include "game/localisation/texts_table_xml.h"

namespace game {

namespace {

// A table of the scope and the file it is exchanged through.
struct HintScope {
  std::vector<PopUp>* popUps;
  const char* file;
};

// The scene name is not looked up: the first entry of data.scenes is taken to be that scene, so
// the caller must have loaded it there. A scene uses one of the two hint tables; without a scene
// both are returned.
std::vector<HintScope> HintTablesOf(LocalisationData& data, const std::string& scene) {
  const HintScope game{&data.tables.hints, kHintsTableFile};
  const HintScope menu{&data.tables.menuHints, kMenuHintsTableFile};
  if (scene.empty() || data.scenes.empty()) return {game, menu};
  return {data.scenes.front().usesMenuHints ? menu : game};
}

// The result points into data.tables.labels, so adding labels afterwards can leave the pointers
// dangling. Call AddMissingEntries before this, not after.
std::vector<LocalizationForText*> LabelsOf(LocalisationData& data, const std::string& scene) {
  std::unordered_set<std::string_view> sceneIds;
  if (!scene.empty() && !data.scenes.empty()) {
    for (const NameUse& use : data.scenes.front().labelIds) sceneIds.insert(use.name);
  }
  std::vector<LocalizationForText*> records;
  for (LocalizationForText& record : data.tables.labels) {
    if (scene.empty() || sceneIds.count(record.instanceID) != 0) records.push_back(&record);
  }
  return records;
}

engine::Result<void> WriteScope(LocalisationData& data, const std::string& scene,
                                const std::filesystem::path& folder,
                                std::vector<std::string>& written) {
  // The folder and file names are joined as plain text, with no separator added here, so one of
  // the two has to supply it.
  const std::string root = folder.string();
  std::vector<TableFileContent> files;
  std::vector<std::string> lines;
  for (const HintScope& table : HintTablesOf(data, scene)) {
    files.push_back({root + table.file, WriteHintsTable(*table.popUps)});
    lines.push_back(root + table.file + " (" + std::to_string(table.popUps->size()) + " hints)");
  }
  const std::vector<LocalizationForText*> labels = LabelsOf(data, scene);
  const std::vector<const LocalizationForText*> records(labels.begin(), labels.end());
  files.push_back({root + kTextsTableFile, WriteTextsTable(records)});
  lines.push_back(root + kTextsTableFile + " (" + std::to_string(records.size()) + " labels)");
  // All contents are built before anything is written, and `written` gains its lines only on
  // success, after whatever it already held.
  if (engine::Result<void> result = WriteTableFiles(files); !result) return result;
  written.insert(written.end(), lines.begin(), lines.end());
  return {};
}

// At most this many problems are spelt out in the one error of a refused import.
constexpr std::size_t kProblemsNamed = 20;

engine::Result<void> Refusal(const std::vector<std::string>& problems,
                             const std::filesystem::path& folder) {
  std::string message = "the translated tables were refused:";
  for (std::size_t i = 0; i < problems.size() && i < kProblemsNamed; ++i) {
    message += "\n  " + problems[i];
  }
  // With 23 problems, 20 are spelt out and the last line reads "and 3 more".
  if (problems.size() > kProblemsNamed) {
    message += "\n  and " + std::to_string(problems.size() - kProblemsNamed) + " more";
  }
  return engine::Error{message, folder.string()};
}

template <class Document>
engine::Result<Document> ParseImported(const std::string& path,
                                       engine::Result<Document> (*parse)(std::string&&)) {
  engine::Result<std::string> xml = ReadTableFile(path);
  if (!xml) return xml.error();
  engine::Result<Document> document = parse(std::move(*xml));
  // The parser knows only the place within the text, so the path is put in front to tell which
  // file failed.
  if (!document) return NodeNotFound(path + ": " + document.error().place);
  return document;
}

}  // namespace

void AddMissingEntries(LocalisationData& data) {
  const std::vector<HintTableToCheck> uses = HintTablesToCheck(data);
  // Matched by index with the result of HintTablesToCheck, so both must keep the same order: game
  // hints, then menu hints.
  std::vector<PopUp>* tables[] = {&data.tables.hints, &data.tables.menuHints};
  for (std::size_t t = 0; t < uses.size(); ++t) {
    std::unordered_set<std::string> present;
    for (const PopUp& popUp : *tables[t]) present.insert(popUp.name);
    for (const NameUse& use : uses[t].usedNames) {
      // insert also records the name just added, so a name used in several places gets one entry:
      // with A present and B, B, A in use, a single B is appended.
      if (present.insert(use.name).second) tables[t]->emplace_back(use.name);
    }
  }
  std::unordered_set<std::string> present;
  for (const LocalizationForText& record : data.tables.labels) present.insert(record.instanceID);
  for (const NameUse& use : LabelTableToCheckOf(data).usedIds) {
    if (present.insert(use.name).second) {
      PrepareLabelRecord(data.tables.labels.emplace_back(), use.name);
    }
  }
}

// `data` is taken by value, so the entries added for the export do not reach the caller's tables.
engine::Result<void> ExportTables(LocalisationData data, const std::string& scene,
                                  const std::filesystem::path& folder,
                                  std::vector<std::string>& written) {
  AddMissingEntries(data);
  std::error_code ec;
  // The error code keeps this call from throwing and is not examined; a folder that could not be
  // made is left to the write that follows.
  std::filesystem::create_directories(folder, ec);
  return WriteScope(data, scene, folder, written);
}

// A folder may hold only some of the tables: files that are absent are skipped, and only a folder
// with none is an error. A file that cannot be read or parsed ends the import at once, while
// content problems are collected across files so that one refusal can name them together.
engine::Result<void> ImportTables(LocalisationData& data, const std::string& scene,
                                  const std::filesystem::path& folder, const LogSink& log) {
  const std::string from = folder.string();
  struct HintImport {
    std::vector<PopUp>* popUps;
    std::string path;
    HintsDocument document;
  };
  // Every table of the folder is read and checked before the first one is applied.
  std::vector<HintImport> hints;
  std::optional<TextsDocument> texts;
  std::vector<std::string> problems;
  std::error_code ec;
  for (const HintScope& table : HintTablesOf(data, scene)) {
    const std::string path = from + table.file;
    if (!std::filesystem::exists(path, ec)) continue;
    engine::Result<HintsDocument> document = ParseImported(path, &ParseHintsTable);
    if (!document) return document.error();
    std::vector<std::string> found = ImportProblems(path, *document);
    problems.insert(problems.end(), found.begin(), found.end());
    hints.push_back({table.popUps, path, std::move(*document)});
  }
  const std::string textsPath = from + kTextsTableFile;
  if (std::filesystem::exists(textsPath, ec)) {
    engine::Result<TextsDocument> document = ParseImported(textsPath, &ParseTextsTable);
    if (!document) return document.error();
    std::vector<std::string> found = ImportProblems(textsPath, *document);
    problems.insert(problems.end(), found.begin(), found.end());
    texts = std::move(*document);
  }
  if (hints.empty() && !texts) return NodeNotFound(from + " holds no table");
  // The last point at which nothing has been changed; the loads below write into the live tables.
  if (!problems.empty()) return Refusal(problems, folder);

  for (HintImport& table : hints) {
    if (engine::Result<void> r = LoadHintsTable(table.document, *table.popUps, log); !r) {
      return NodeNotFound(table.path + ": " + r.error().place);
    }
  }
  if (texts) {
    const std::vector<LocalizationForText*> records = LabelsOf(data, scene);
    std::vector<LabelSlot> labels;
    labels.reserve(records.size());
    // Built in the same order as `records`, so an index means the same label in both lists.
    for (LocalizationForText* record : records) labels.push_back({record, {}});
    if (engine::Result<void> r = LoadTextsTable(*texts, records, labels, log); !r) {
      return NodeNotFound(textsPath + ": " + r.error().place);
    }
  }
  return {};
}

void NormaliseTables(LocalisationData& data, const std::string& scene) {
  // This comes first because it can grow the tables, while the loops below work through pointers
  // into them.
  AddMissingEntries(data);
  for (const HintScope& table : HintTablesOf(data, scene)) ReplaceEmptyStrings(*table.popUps);
  for (LocalizationForText* record : LabelsOf(data, scene)) {
    // A copy, because the call may rewrite the record, and a reference to its own instanceID could
    // change while in use.
    const std::string uID = record->instanceID;
    NormaliseLabelRecord(*record, uID);
  }
}

engine::Result<void> WriteAllTables(const LocalisationData& data,
                                    const std::filesystem::path& folder,
                                    std::vector<std::string>& written) {
  // WriteScope needs a mutable object, hence the copy. Unlike ExportTables this adds no missing
  // entries, and the empty scene name makes it write both hint tables and every label.
  LocalisationData copy = data;
  return WriteScope(copy, {}, folder, written);
}

}  // namespace game
