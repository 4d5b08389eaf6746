#include "game/localisation/authoring_tools.h"

#include <algorithm>

#include "game/localisation/hint_table.h"
#include "game/localisation/hints_table_xml.h"
#include "game/localisation/texts_table_xml.h"

namespace game {

namespace {

// A table of the scope and the file it is exchanged through.
struct HintScope {
  std::vector<PopUp>* popUps;
  const char* file;
};

std::vector<HintScope> HintTablesOf(LocalisationData& data, const std::string& scene) {
  const HintScope game{&data.tables.hints, kHintsTableFile};
  const HintScope menu{&data.tables.menuHints, kMenuHintsTableFile};
  if (scene.empty() || data.scenes.empty()) return {game, menu};
  return {data.scenes.front().usesMenuHints ? menu : game};
}

std::vector<LocalizationForText*> LabelsOf(LocalisationData& data, const std::string& scene) {
  std::vector<LocalizationForText*> records;
  for (LocalizationForText& record : data.tables.labels) {
    const bool wanted =
        scene.empty() ||
        (!data.scenes.empty() &&
         std::any_of(data.scenes.front().labelIds.begin(), data.scenes.front().labelIds.end(),
                     [&](const NameUse& use) { return use.name == record.instanceID; }));
    if (wanted) records.push_back(&record);
  }
  return records;
}

TableResult WriteScope(LocalisationData& data, const std::string& scene,
                       const std::filesystem::path& folder, std::vector<std::string>& written) {
  const std::string root = folder.string();
  for (const HintScope& table : HintTablesOf(data, scene)) {
    if (TableResult r = SaveHintsTableFile(root + table.file, *table.popUps, {}); !r) return r;
    written.push_back(root + table.file + " (" + std::to_string(table.popUps->size()) + " hints)");
  }
  const std::vector<LocalizationForText*> labels = LabelsOf(data, scene);
  const std::vector<const LocalizationForText*> records(labels.begin(), labels.end());
  if (TableResult r = SaveTextsTableFile(root + kTextsTableFile, records, {}); !r) return r;
  written.push_back(root + kTextsTableFile + " (" + std::to_string(records.size()) + " labels)");
  return TableResult::Success();
}

}  // namespace

void AddMissingEntries(LocalisationData& data) {
  const std::vector<HintTableToCheck> uses = HintTablesToCheck(data);
  std::vector<PopUp>* tables[] = {&data.tables.hints, &data.tables.menuHints};
  for (std::size_t t = 0; t < uses.size(); ++t) {
    for (const NameUse& use : uses[t].usedNames) {
      if (FindHint(*tables[t], use.name) == nullptr) tables[t]->emplace_back(use.name);
    }
  }
  for (const NameUse& use : LabelTableToCheckOf(data).usedIds) {
    const bool present =
        std::any_of(data.tables.labels.begin(), data.tables.labels.end(),
                    [&](const LocalizationForText& r) { return r.instanceID == use.name; });
    if (!present) PrepareLabelRecord(data.tables.labels.emplace_back(), use.name);
  }
}

TableResult ExportTables(LocalisationData data, const std::string& scene,
                         const std::filesystem::path& folder, std::vector<std::string>& written) {
  AddMissingEntries(data);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return WriteScope(data, scene, folder, written);
}

TableResult ImportTables(LocalisationData& data, const std::string& scene,
                         const std::filesystem::path& folder, const LogSink& log) {
  const std::string from = folder.string();
  bool any = false;
  for (const HintScope& table : HintTablesOf(data, scene)) {
    if (!std::filesystem::exists(from + table.file)) continue;
    any = true;
    if (TableResult r = LoadHintsTableFile(from + table.file, *table.popUps, log); !r) return r;
  }
  if (std::filesystem::exists(from + kTextsTableFile)) {
    any = true;
    const std::vector<LocalizationForText*> records = LabelsOf(data, scene);
    std::vector<LabelSlot> labels;
    for (LocalizationForText* record : records) labels.push_back({record, {}});
    if (TableResult r = LoadTextsTableFile(from + kTextsTableFile, records, labels, log); !r) {
      return r;
    }
  }
  if (!any) return TableResult::NodeNotFound(from + " holds no table");
  return TableResult::Success();
}

void NormaliseTables(LocalisationData& data, const std::string& scene) {
  AddMissingEntries(data);
  for (const HintScope& table : HintTablesOf(data, scene)) ReplaceEmptyStrings(*table.popUps);
  for (LocalizationForText* record : LabelsOf(data, scene)) {
    const std::string uID = record->instanceID;
    NormaliseLabelRecord(*record, uID);
  }
}

TableResult WriteAllTables(const LocalisationData& data, const std::filesystem::path& folder,
                           std::vector<std::string>& written) {
  LocalisationData copy = data;
  return WriteScope(copy, {}, folder, written);
}

}  // namespace game
