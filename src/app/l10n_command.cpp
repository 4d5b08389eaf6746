// `hushtown l10n`: the authoring tools of the localisation tables. There is no scene
// editor, so exporting for translators, importing their files, normalising the tables
// and checking them before a release all happen here, through the game's own loaders.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "command.h"
#include "engine/core/application.h"
#include "exit_codes.h"
#include "game/localisation/authoring_tools.h"
#include "game/localisation/data_folder_check.h"
#include "game_data.h"

namespace {

namespace fs = std::filesystem;
using game::LocalisationData;

// One set of values for the four subcommands; the parser writes into it and each command gets its
// own copy. ResolveDataDir then replaces dataDir in that copy with the folder it settled on.
struct Options {
  std::string dataDir;
  std::string scene;
  std::string folder;  // --out of export, --from of import
  std::string font = game::kTextFontPath;
  bool verbose = false;
};

// The authored data folder: the one given (--data, --game-data or $HUSHTOWN_GAME_DATA),
// else ./data when run from the repository. Writing commands never fall back to the
// build's copy, where edits would be lost. A folder given that is not a game data folder
// is one error.
bool ResolveDataDir(Options& options, bool writes) {
  // A variable that is set but empty is treated like one that is not set, here and in the test for
  // writing commands.
  const char* variable = std::getenv(app::kGameDataVariable);
  std::error_code ec;
  // The folder given and the variable both come before ./data, so the current directory matters
  // just when neither is there. The error_code overload makes an unreadable path count as no
  // folder instead of throwing.
  if (options.dataDir.empty() && (variable == nullptr || *variable == '\0') &&
      fs::is_directory("data", ec)) {
    options.dataDir = "data";
  }
  if (options.dataDir.empty() && (variable == nullptr || *variable == '\0') && writes) {
    std::fprintf(stderr,
                 "hushtown l10n: no ./data folder here; name the data folder with --data\n");
    return false;
  }
  const engine::Result<fs::path> folder = app::ResolveGameData(options.dataDir);
  if (!folder) {
    std::fprintf(stderr, "hushtown l10n: %s\n", folder.error().Text().c_str());
    return false;
  }
  // The resolved folder is written back so that reading the tables and writing them later use the
  // same one.
  options.dataDir = folder->string();
  return true;
}

// True when the data was read without problems. Export, Import and Normalise stop on false, before
// they change or write a table, so nothing is produced from data that was read badly.
bool ReportProblems(const LocalisationData& data) {
  for (const std::string& problem : data.problems) std::fprintf(stderr, "%s\n", problem.c_str());
  return data.problems.empty();
}

// Turns a command's outcome into its exit code, 0 or 1. The written files go to stdout and the
// error to stderr, so the list can be piped on its own. `writing` is true for the commands that
// change the data folder's own tables; Export passes false.
int Report(const engine::Result<void>& result, const std::vector<std::string>& written,
           bool writing) {
  for (const std::string& line : written) std::printf("wrote %s\n", line.c_str());
  if (result) return 0;
  std::fprintf(stderr, "%s\n", result.error().message.c_str());
  // The place is printed when it adds something: an error whose message is already its place would
  // show the same text twice.
  const std::string& place = result.error().place;
  if (!place.empty() && place != result.error().message)
    std::fprintf(stderr, "  %s\n", place.c_str());
  if (writing) std::fprintf(stderr, "nothing was written\n");
  return 1;
}

// Without --verbose this is an empty sink. Import hands it on to ImportTables.
game::LogSink Logger(const Options& options) {
  if (!options.verbose) return {};
  return [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

// Call this after ResolveDataDir, because dataDir is used here as it stands, with no fallback of
// its own.
LocalisationData Read(const Options& options) {
  return game::ReadLocalisationData(options.dataDir, options.scene);
}

// Passes false for `writes`: the data folder is just read and the output goes to --out, so the
// build's copy will do as a source.
int Export(Options options) {
  if (!ResolveDataDir(options, false)) return app::kExitDataNotLoaded;
  const LocalisationData data = Read(options);
  if (!ReportProblems(data)) return 1;
  std::vector<std::string> written;
  return Report(game::ExportTables(data, options.scene, options.folder, written), written, false);
}

// ImportTables changes the tables in memory, and WriteAllTables runs after it has succeeded. A
// failed import therefore leaves the data's files as they were.
int Import(Options options) {
  if (!ResolveDataDir(options, true)) return app::kExitDataNotLoaded;
  LocalisationData data = Read(options);
  if (!ReportProblems(data)) return 1;
  std::vector<std::string> written;
  const engine::Result<void> imported =
      game::ImportTables(data, options.scene, options.folder, Logger(options));
  // `written` is still empty here, so Report prints the error without any "wrote" line.
  if (!imported) return Report(imported, written, true);
  return Report(game::WriteAllTables(data, options.dataDir, written), written, true);
}

// Works like Import with no outside folder: the tables are read, changed in memory and written
// back to where they came from. NormaliseTables returns nothing to test, so past the reading just
// the writing can fail.
int Normalise(Options options) {
  if (!ResolveDataDir(options, true)) return app::kExitDataNotLoaded;
  LocalisationData data = Read(options);
  if (!ReportProblems(data)) return 1;
  game::NormaliseTables(data, options.scene);
  std::vector<std::string> written;
  return Report(game::WriteAllTables(data, options.dataDir, written), written, true);
}

// Leaves the data folder unchanged. The findings of CheckLocalisationData decide the exit code: 0
// for none, 1 for one or more.
int Check(Options options) {
  if (!ResolveDataDir(options, false)) return app::kExitDataNotLoaded;
  std::string error;
  // The font is loaded before the tables because the check needs its coverage. Its failure has a
  // different exit code from 1, so a script can tell a check that could not run from one with
  // findings.
  const std::optional<game::FontCoverage> font = game::FontCoverage::Load(options.font, error);
  if (!font) {
    std::fprintf(stderr, "hushtown l10n check: %s\n", error.c_str());
    return app::kExitDataNotLoaded;
  }
  const LocalisationData data = Read(options);
  const std::vector<std::string> findings = game::CheckLocalisationData(data, &*font);
  for (const std::string& finding : findings) std::printf("%s\n", finding.c_str());
  // Scene hints and menu hints are counted together in the summary: 120 and 30 are shown as 150
  // hints.
  std::size_t hints = data.tables.hints.size() + data.tables.menuHints.size();
  std::printf("%zu findings in %s (%zu hints, %zu labels, %zu scenes)\n", findings.size(),
              options.dataDir.c_str(), hints, data.tables.labels.size(), data.scenes.size());
  return findings.empty() ? 0 : 1;
}

// `args` is what follows "l10n" on the command line, and the result becomes the program's exit
// code.
int Run(const std::vector<std::string>& args) {
  // The local `app` does not hide the namespace in app::kExitUsage, because a name before :: is
  // looked up among namespaces and types.
  CLI::App app{"Localisation tables: exchange with translators, normalise and check them",
               "hushtown l10n"};
  // Exactly one subcommand must be given, which is why the last line can run Check without testing
  // for it.
  app.require_subcommand(1);
  Options options;
  const auto common = [&options](CLI::App* command) {
    command->add_option("--data,--game-data", options.dataDir,
                        "the data folder holding build.json, the tables and scenes/ (default: "
                        "$HUSHTOWN_GAME_DATA, else ./data)");
    command->add_option("--scene", options.scene,
                        "work on one scene's tables only (the name of scenes/NAME.json)");
    command->add_flag("-v,--verbose", options.verbose, "print the loaders' log lines");
  };
  CLI::App* exportCommand =
      app.add_subcommand("export",
                         "write the tables in the exchange format into a folder, "
                         "with an empty entry for every name used but missing");
  common(exportCommand);
  // --out here and --from of import fill the same field, which works because one run has one
  // subcommand.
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

  // CLI11 takes a vector of arguments from its back, so the order is turned round: import --from
  // in is passed as in, --from, import.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::Success& e) {
    // CLI::Success, thrown for --help, derives from ParseError, so it has to be caught first or
    // help would be reported as a usage error.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "hushtown l10n: %s (see --help)\n", e.what());
    return app::kExitUsage;
  }
  // A subcommand converts to true when it was the one parsed.
  if (*exportCommand) return Export(options);
  if (*importCommand) return Import(options);
  if (*normaliseCommand) return Normalise(options);
  return Check(options);
}

// Constructed along with the program's other namespace-scope objects, without a call from main.
// main looks tools up by name in app::Commands() and runs the function given here.
const app::CommandRegistrar kL10nCommand{
    {"l10n", "localisation tables: export, import, normalise, check", Run}};

}  // namespace
