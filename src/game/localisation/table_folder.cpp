#include "game/localisation/table_folder.h"

#include <set>

#include "game/localisation/hints_table_xml.h"
#include "game/localisation/table_file.h"
#include "game/localisation/texts_table_xml.h"

namespace game {

namespace {

std::string Problem(const std::filesystem::path& path, const TableResult& result) {
  std::string line = path.filename().string() + ": " + result.message;
  if (!result.detail.empty() && result.detail != result.message) line += " (" + result.detail + ")";
  return line;
}

}  // namespace

TableResult ReadHintsFile(const std::filesystem::path& path, std::vector<PopUp>& popUps,
                          std::vector<std::string>& problems) {
  popUps.clear();
  std::string xml;
  HintsDocument document;
  TableResult result = ReadTableFile(path, xml);
  if (result) result = ParseHintsTable(xml, document);
  if (result) result = LoadHintsTable(document, popUps, {});
  if (!result) {
    problems.push_back(Problem(path, result));
    return result;
  }
  std::set<std::string> seen;
  for (const HintsDocument::PopUp& node : document.popUps) {
    if (node.name && !seen.insert(*node.name).second) {
      problems.push_back(path.filename().string() + ": hint \"" + *node.name +
                         "\" appears twice (" + node.where + ")");
    }
  }
  return result;
}

TableResult ReadTextsFile(const std::filesystem::path& path,
                          std::vector<LocalizationForText>& labels,
                          std::vector<std::string>& problems) {
  labels.clear();
  std::string xml;
  TextsDocument document;
  TableResult result = ReadTableFile(path, xml);
  if (result) result = ParseTextsTable(xml, document);
  std::set<std::string> seen;
  if (result) {
    for (const TextsDocument::Label& node : document.labels) {
      if (!node.id) continue;  // the loader reports it
      if (!seen.insert(*node.id).second) {
        problems.push_back(path.filename().string() + ": label \"" + *node.id +
                           "\" appears twice (" + node.where + ")");
        continue;
      }
      LocalizationForText& record = labels.emplace_back();
      PrepareLabelRecord(record, *node.id);
    }
    std::vector<LocalizationForText*> records;
    std::vector<LabelSlot> slots;
    for (LocalizationForText& record : labels) {
      records.push_back(&record);
      slots.push_back({&record, {}});
    }
    result = LoadTextsTable(document, records, slots, {});
  }
  if (!result) {
    problems.push_back(Problem(path, result));
    labels.clear();
  }
  return result;
}

TableFolder ReadTableFolder(const std::filesystem::path& folder) {
  TableFolder tables;
  const std::string root = folder.string();
  if (!ReadHintsFile(root + kHintsTableFile, tables.hints, tables.problems)) tables.hints.clear();
  if (!ReadHintsFile(root + kMenuHintsTableFile, tables.menuHints, tables.problems)) {
    tables.menuHints.clear();
  }
  ReadTextsFile(root + kTextsTableFile, tables.labels, tables.problems);
  return tables;
}

TableResult WriteTableFolder(const std::filesystem::path& folder, const TableFolder& tables) {
  const std::string root = folder.string();
  std::vector<const LocalizationForText*> records;
  for (const LocalizationForText& record : tables.labels) records.push_back(&record);
  if (TableResult r = SaveHintsTableFile(root + kHintsTableFile, tables.hints, {}); !r) return r;
  if (TableResult r = SaveHintsTableFile(root + kMenuHintsTableFile, tables.menuHints, {}); !r) {
    return r;
  }
  return SaveTextsTableFile(root + kTextsTableFile, records, {});
}

}  // namespace game
