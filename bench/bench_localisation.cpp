#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/localisation/authoring_tools.h"
#include "game/localisation/hints_table_xml.h"
#include "game/localisation/texts_table_xml.h"
#include "support/large_tables.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

enum class Table { kHints, kLabels };

// A data folder whose `table` holds 200,000 entries, and a folder of translations for
// all of them; the other tables are empty.
fs::path LargeTables(Table table, fs::path& from) {
  constexpr std::size_t kCount = 200000;
  const fs::path data = testing_support::FreshTempDir("bench-l10n");
  from = data / "translated";
  fs::create_directories(from);
  const bool hints = table == Table::kHints;
  const std::string big =
      hints ? testing_support::LargeHintsTable(kCount) : testing_support::LargeTextsTable(kCount);
  const char* file = hints ? game::kHintsTableFile : game::kTextsTableFile;
  std::ofstream(data.string() + file) << big;
  std::ofstream(from.string() + file) << big;
  std::ofstream(data.string() + game::kMenuHintsTableFile) << "<ArrayOfPopUp/>";
  std::ofstream(data.string() + (hints ? game::kTextsTableFile : game::kHintsTableFile))
      << (hints ? "<ArrayOfLocalizationForText/>" : "<ArrayOfPopUp/>");
  return data;
}

}  // namespace

// `hushtown l10n import` up to the writing: the data folder's tables read, and a
// translated table of 200,000 hints (or labels) read, checked and applied to them.
// Goal: at most 1 s.
static void BM_Localisation_Import200k(benchmark::State& state, Table table) {
  fs::path from;
  const fs::path data = LargeTables(table, from);
  for (auto _ : state) {
    game::LocalisationData tables = game::ReadLocalisationData(data);
    if (!tables.problems.empty()) state.SkipWithError(tables.problems.front().c_str());
    const engine::Result<void> imported = game::ImportTables(tables, {}, from, {});
    if (!imported) state.SkipWithError(imported.error().Text().c_str());
    benchmark::DoNotOptimize(tables);
  }
  fs::remove_all(data);
}
BENCHMARK_CAPTURE(BM_Localisation_Import200k, hints, Table::kHints)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Localisation_Import200k, labels, Table::kLabels)
    ->Unit(benchmark::kMillisecond);
