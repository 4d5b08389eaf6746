// `hushtown l10n`: the authoring tools of the localisation tables. There is no scene
// editor, so exporting for translators, importing their files, normalising the tables
// and checking them before a release all happen here, through the game's own loaders.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "command.h"
#include "engine/core/application.h"
#include "game/localisation/data_folder_check.h"
#include "game/localisation/hint_table.h"
#include "game/localisation/hints_table_xml.h"
#include "game/localisation/texts_table_xml.h"

namespace {

namespace fs = std::filesystem;
using game::LocalisationData;
using game::LocalizationForText;
using game::PopUp;

struct Options {
  std::string dataDir;
  std::string scene;
  std::string folder;  // --out of export, --from of import
  std::string font = game::kTextFontPath;
  bool verbose = false;
};

// The authored data folder: the one given, else ./data when run from the repository.
// Writing commands never fall back to the build's copy, where edits would be lost.
bool ResolveDataDir(Options& options, bool writes) {
  if (!options.dataDir.empty()) return true;
  std::error_code ec;
  if (fs::is_directory("data", ec)) {
    options.dataDir = "data";
    return true;
  }
  if (writes) {
    std::fprintf(stderr,
                 "hushtown l10n: no ./data folder here; name the data folder with --data\n");
    return false;
  }
  options.dataDir = engine::Application::dataPath().string();
  return true;
}

bool ReportProblems(const LocalisationData& data) {
  for (const std::string& problem : data.problems) std::fprintf(stderr, "%s\n", problem.c_str());
  return data.problems.empty();
}

// The hint tables the command works on: the scene's own table with --scene, else both.
std::vector<std::vector<PopUp>*> HintTablesOf(LocalisationData& data, const Options& options) {
  if (options.scene.empty() || data.scenes.empty()) {
    return {&data.tables.hints, &data.tables.menuHints};
  }
  return {data.scenes.front().usesMenuHints ? &data.tables.menuHints : &data.tables.hints};
}

// The label records the command works on: the scene's labels with --scene, else all.
std::vector<LocalizationForText*> LabelsOf(LocalisationData& data, const Options& options) {
  std::vector<LocalizationForText*> records;
  for (LocalizationForText& record : data.tables.labels) {
    const bool wanted =
        options.scene.empty() ||
        std::any_of(data.scenes.front().labelIds.begin(), data.scenes.front().labelIds.end(),
                    [&](const game::NameUse& use) { return use.name == record.instanceID; });
    if (wanted) records.push_back(&record);
  }
  return records;
}

// Gives every name that is looked up but missing its own empty entry, so translators
// and the normalisation see it.
void AddMissingEntries(LocalisationData& data) {
  std::vector<game::HintTableToCheck> hintTables = game::HintTablesToCheck(data);
  std::vector<PopUp>* tables[] = {&data.tables.hints, &data.tables.menuHints};
  for (std::size_t t = 0; t < hintTables.size(); ++t) {
    for (const game::NameUse& use : hintTables[t].usedNames) {
      if (game::FindHint(*tables[t], use.name) == nullptr) tables[t]->emplace_back(use.name);
    }
  }
  for (const game::NameUse& use : game::LabelTableToCheckOf(data).usedIds) {
    const bool present =
        std::any_of(data.tables.labels.begin(), data.tables.labels.end(),
                    [&](const LocalizationForText& r) { return r.instanceID == use.name; });
    if (present) continue;
    LocalizationForText& record = data.tables.labels.emplace_back();
    game::PrepareLabelRecord(record, use.name);
  }
}

bool Write(const game::TableResult& result) {
  if (!result) std::fprintf(stderr, "%s\n", result.message.c_str());
  return result.ok;
}

// Writes the chosen tables into `folder` in the exchange format.
bool WriteTables(const fs::path& folder, LocalisationData& data, const Options& options) {
  const std::string root = folder.string();
  for (std::vector<PopUp>* table : HintTablesOf(data, options)) {
    const char* file =
        table == &data.tables.hints ? game::kHintsTableFile : game::kMenuHintsTableFile;
    if (!Write(game::SaveHintsTableFile(root + file, *table, {}))) return false;
    std::printf("wrote %s%s (%zu hints)\n", root.c_str(), file, table->size());
  }
  std::vector<LocalizationForText*> labels = LabelsOf(data, options);
  const std::vector<const LocalizationForText*> records(labels.begin(), labels.end());
  if (!Write(game::SaveTextsTableFile(root + game::kTextsTableFile, records, {}))) return false;
  std::printf("wrote %s%s (%zu labels)\n", root.c_str(), game::kTextsTableFile, records.size());
  return true;
}

game::LogSink Logger(const Options& options) {
  if (!options.verbose) return {};
  return [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

LocalisationData Read(const Options& options) {
  return game::ReadLocalisationData(options.dataDir, options.scene);
}

int Export(Options options) {
  if (!ResolveDataDir(options, false)) return 2;
  LocalisationData data = Read(options);
  if (!ReportProblems(data)) return 1;
  AddMissingEntries(data);
  std::error_code ec;
  fs::create_directories(options.folder, ec);
  return WriteTables(options.folder, data, options) ? 0 : 1;
}

int Import(Options options) {
  if (!ResolveDataDir(options, true)) return 2;
  LocalisationData data = Read(options);
  if (!ReportProblems(data)) return 1;
  const std::string from = options.folder;
  bool any = false;
  for (std::vector<PopUp>* table : HintTablesOf(data, options)) {
    const char* file =
        table == &data.tables.hints ? game::kHintsTableFile : game::kMenuHintsTableFile;
    if (!fs::exists(from + file)) continue;
    any = true;
    const game::TableResult result = game::LoadHintsTableFile(from + file, *table, Logger(options));
    if (!result) {
      std::fprintf(stderr, "%s\n  %s\nnothing was written\n", result.message.c_str(),
                   result.detail.c_str());
      return 1;
    }
  }
  if (fs::exists(from + game::kTextsTableFile)) {
    any = true;
    std::vector<LocalizationForText*> records = LabelsOf(data, options);
    std::vector<game::LabelSlot> labels;
    for (LocalizationForText* record : records) labels.push_back({record, {}});
    const game::TableResult result =
        game::LoadTextsTableFile(from + game::kTextsTableFile, records, labels, Logger(options));
    if (!result) {
      std::fprintf(stderr, "%s\n  %s\nnothing was written\n", result.message.c_str(),
                   result.detail.c_str());
      return 1;
    }
  }
  if (!any) {
    std::fprintf(stderr, "hushtown l10n import: %s holds no table\n", from.c_str());
    return 1;
  }
  Options all = options;
  all.scene.clear();  // the files hold every table, also those the scene did not touch
  return WriteTables(options.dataDir, data, all) ? 0 : 1;
}

int Normalise(Options options) {
  if (!ResolveDataDir(options, true)) return 2;
  LocalisationData data = Read(options);
  if (!ReportProblems(data)) return 1;
  AddMissingEntries(data);
  for (std::vector<PopUp>* table : HintTablesOf(data, options)) game::ReplaceEmptyStrings(*table);
  for (LocalizationForText* record : LabelsOf(data, options)) {
    const std::string uID = record->instanceID;
    game::NormaliseLabelRecord(*record, uID);
  }
  Options all = options;
  all.scene.clear();
  return WriteTables(options.dataDir, data, all) ? 0 : 1;
}

int Check(Options options) {
  if (!ResolveDataDir(options, false)) return 2;
  std::string error;
  const std::optional<game::FontCoverage> font = game::FontCoverage::Load(options.font, error);
  if (!font) {
    std::fprintf(stderr, "hushtown l10n check: %s\n", error.c_str());
    return 2;
  }
  const LocalisationData data = Read(options);
  const std::vector<std::string> findings = game::CheckLocalisationData(data, &*font);
  for (const std::string& finding : findings) std::printf("%s\n", finding.c_str());
  std::size_t hints = data.tables.hints.size() + data.tables.menuHints.size();
  std::printf("%zu findings in %s (%zu hints, %zu labels, %zu scenes)\n", findings.size(),
              options.dataDir.c_str(), hints, data.tables.labels.size(), data.scenes.size());
  return findings.empty() ? 0 : 1;
}

int Run(const std::vector<std::string>& args) {
  CLI::App app{"Localisation tables: exchange with translators, normalise and check them",
               "hushtown l10n"};
  app.require_subcommand(1);
  Options options;
  const auto common = [&options](CLI::App* command) {
    command->add_option("--data", options.dataDir,
                        "the data folder holding the tables and scenes/ (default ./data)");
    command->add_option("--scene", options.scene,
                        "work on one scene's tables only (the name of scenes/NAME.json)");
    command->add_flag("-v,--verbose", options.verbose, "print the loaders' log lines");
  };
  CLI::App* exportCommand =
      app.add_subcommand("export",
                         "write the tables in the exchange format into a folder, "
                         "with an empty entry for every name used but missing");
  common(exportCommand);
  exportCommand->add_option("--out", options.folder, "the folder to write into")->required();
  CLI::App* importCommand =
      app.add_subcommand("import",
                         "read translated tables from a folder into the data's "
                         "tables (hints matched by name, unknown ones added; labels by "
                         "id); nothing is written if any node fails");
  common(importCommand);
  importCommand->add_option("--from", options.folder, "the folder holding the translated tables")
      ->required();
  CLI::App* normaliseCommand =
      app.add_subcommand("normalise",
                         "one entry per language for every hint and label, empty texts marked "
                         "\"ru_text\" / \"ru text\" to show what is left to translate");
  common(normaliseCommand);
  CLI::App* checkCommand = app.add_subcommand(
      "check",
      "list names used but missing, texts missing in a language and characters the "
      "text font cannot draw; exit 1 on any finding");
  common(checkCommand);
  checkCommand->add_option("--font", options.font, "the text font (default DejaVu Sans)");

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (*exportCommand) return Export(options);
  if (*importCommand) return Import(options);
  if (*normaliseCommand) return Normalise(options);
  return Check(options);
}

const app::CommandRegistrar kL10nCommand{
    {"l10n", "localisation tables: export, import, normalise, check", Run}};

}  // namespace
