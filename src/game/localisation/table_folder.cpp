/*
 * Loads the hint, menu hint and label tables of a folder into records made from the files, and
 * writes them back in one go. Each reader parses its file, fills the records through
 * LoadHintsTable or LoadTextsTable and adds a line to the caller's problem list for a failure or a
 * repeated name. Hints are loaded first and searched for duplicates afterwards, whereas labels
 * need a prepared record per id before the loader runs. ReadTableFolder carries on with the next
 * table when one fails.
 */
#include "game/localisation/table_folder.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "game/localisation/hints_table_xml.h"
#include "game/localisation/name_index.h"
#include "game/localisation/table_file.h"
#include "game/localisation/texts_table_xml.h"

namespace game {

namespace {

std::string Problem(const std::filesystem::path& path, const engine::Error& error) {
  std::string line = path.filename().string() + ": " + error.message;
  // The place is added only when it says something new, which gives "x.xml: message (place)" or
  // just "x.xml: message".
  if (!error.place.empty() && error.place != error.message) line += " (" + error.place + ")";
  return line;
}

engine::Result<HintsDocument> ReadHintsDocument(const std::filesystem::path& path) {
  engine::Result<std::string> xml = ReadTableFile(path);
  if (!xml) return xml.error();
  return ParseHintsTable(std::move(*xml));
}

engine::Result<TextsDocument> ReadTextsDocument(const std::filesystem::path& path) {
  engine::Result<std::string> xml = ReadTableFile(path);
  if (!xml) return xml.error();
  return ParseTextsTable(std::move(*xml));
}

}  // namespace

engine::Result<void> ReadHintsFile(const std::filesystem::path& path, std::vector<PopUp>& popUps,
                                   std::vector<std::string>& problems) {
  // The count comparison below holds only for a table that starts empty.
  popUps.clear();
  engine::Result<HintsDocument> document = ReadHintsDocument(path);
  engine::Result<void> result =
      document ? LoadHintsTable(*document, popUps, {}) : engine::Result<void>(document.error());
  if (!result) {
    problems.push_back(Problem(path, result.error()));
    return result;
  }
  // The table began empty, so every name given twice became one hint: without such a
  // name there are as many hints as nodes, and nothing to look for.
  const std::vector<HintsDocument::PopUp>& nodes = document->popUps;
  // The nodes a, b, a give two hints for three nodes, so the search runs and reports the third
  // node.
  if (popUps.size() == nodes.size()) return result;
  // Dereferences the optional name unchecked, so only positions of named nodes may enter the
  // index; the test of node.name before Insert sees to that.
  const auto nameAt = [&nodes](std::uint32_t i) { return std::string_view(*nodes[i].name); };
  detail::NameIndex seen(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const HintsDocument::PopUp& node = nodes[i];
    // Here true means that the name was already in the index, the opposite of what std::set
    // reports for an insertion.
    if (node.name && seen.Insert(*node.name, static_cast<std::uint32_t>(i), nameAt)) {
      problems.push_back(path.filename().string() + ": hint \"" + *node.name +
                         "\" appears twice (" + LineName(node.line) + ")");
    }
  }
  return result;
}

engine::Result<void> ReadTextsFile(const std::filesystem::path& path,
                                   std::vector<LocalizationForText>& labels,
                                   std::vector<std::string>& problems) {
  labels.clear();
  engine::Result<TextsDocument> document = ReadTextsDocument(path);
  if (!document) {
    problems.push_back(Problem(path, document.error()));
    return document.error();
  }
  const std::vector<TextsDocument::Label>& nodes = document->labels;
  const auto idAt = [&nodes](std::uint32_t i) { return std::string_view(*nodes[i].id); };
  detail::NameIndex seen(nodes.size());
  labels.reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const TextsDocument::Label& node = nodes[i];
    if (!node.id) continue;  // the loader reports it
    if (seen.Insert(*node.id, static_cast<std::uint32_t>(i), idAt)) {
      problems.push_back(path.filename().string() + ": label \"" + *node.id + "\" appears twice (" +
                         LineName(node.line) + ")");
      // A repeated id gets no second record, so `labels` ends up with one record per distinct id,
      // in the order of first appearance.
      continue;
    }
    PrepareLabelRecord(labels.emplace_back(), *node.id);
  }
  std::vector<LocalizationForText*> records;
  std::vector<LabelSlot> slots;
  records.reserve(labels.size());
  slots.reserve(labels.size());
  // Pointers are taken only now that `labels` has stopped growing, because a reallocation would
  // leave them dangling.
  for (LocalizationForText& record : labels) {
    records.push_back(&record);
    // The second member is the callback that shows a text on a live label; records read from a
    // file have none, so it stays empty.
    slots.push_back({&record, {}});
  }
  engine::Result<void> result = LoadTextsTable(*document, records, slots, {});
  if (!result) {
    problems.push_back(Problem(path, result.error()));
    // Drops records that may be only partly filled, so a failed load returns no labels.
    labels.clear();
  }
  return result;
}

TableFolder ReadTableFolder(const std::filesystem::path& folder) {
  TableFolder tables;
  // Joined as strings because the table names start with a slash: the path operator / would take
  // such a name as absolute and discard the folder.
  const std::string root = folder.string();
  // ReadHintsFile leaves its output as it is when the load fails, so it is emptied here.
  if (!ReadHintsFile(root + kHintsTableFile, tables.hints, tables.problems)) tables.hints.clear();
  if (!ReadHintsFile(root + kMenuHintsTableFile, tables.menuHints, tables.problems)) {
    tables.menuHints.clear();
  }
  if (!ReadTextsFile(root + kTextsTableFile, tables.labels, tables.problems)) tables.labels.clear();
  return tables;
}

engine::Result<void> WriteTableFolder(const std::filesystem::path& folder,
                                      const TableFolder& tables) {
  const std::string root = folder.string();
  std::vector<const LocalizationForText*> records;
  for (const LocalizationForText& record : tables.labels) records.push_back(&record);
  // All three go into one call so that no table is replaced before the temporary files of all have
  // been written.
  return WriteTableFiles({{root + kHintsTableFile, WriteHintsTable(tables.hints)},
                          {root + kMenuHintsTableFile, WriteHintsTable(tables.menuHints)},
                          {root + kTextsTableFile, WriteTextsTable(records)}});
}

}  // namespace game
