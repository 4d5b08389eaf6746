#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/prefs/preferences.h"
#include "support/test_paths.h"

using engine::Preferences;

namespace {

// A store of its own on the disk (the temporary folder), as the game keeps its store in the
// persistent data folder; the background sync runs as it does in the game.
struct PrefsBench {
  std::filesystem::path folder = testing_support::FreshTempDir("bench-prefs");
  bool opened = Preferences::Open(folder / "prefs.sqlite3").ok();
  ~PrefsBench() {
    Preferences::Close();
    std::filesystem::remove_all(folder);
  }
};

}  // namespace

// One SetInt of the play-time counter, as the game timer does every second: the cost on the
// calling thread, with the store on the disk.
static void BM_Prefs_SetInt(benchmark::State& state) {
  PrefsBench bench;
  if (!bench.opened) state.SkipWithError("the store did not open");
  int value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Preferences::SetInt("GameTime", ++value));
  Preferences::WaitUntilSynced();
}
BENCHMARK(BM_Prefs_SetInt)->Unit(benchmark::kMicrosecond);

// The getter that follows many sets (GlobalSettings reads before it writes a default).
static void BM_Prefs_GetInt(benchmark::State& state) {
  PrefsBench bench;
  if (!bench.opened) state.SkipWithError("the store did not open");
  (void)Preferences::SetInt("GameTime", 120);
  for (auto _ : state) benchmark::DoNotOptimize(Preferences::GetInt("GameTime"));
}
BENCHMARK(BM_Prefs_GetInt)->Unit(benchmark::kMicrosecond);
