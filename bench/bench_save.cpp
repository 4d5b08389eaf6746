#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/framework/global_settings.h"
#include "game/framework/save_controller.h"
#include "game/framework/save_records_codec.h"
#include "game/framework/save_sample.h"
#include "support/test_paths.h"

using namespace engine;
using namespace game;

namespace {

// A folder in memory when the disk is to be left out (the flush is not the only wait: some
// file systems write a replaced file's data back on the rename), else on the disk.
std::filesystem::path BenchFolder(bool onDisk) {
  std::error_code ec;
  if (!onDisk && std::filesystem::is_directory("/dev/shm", ec)) {
    auto folder =
        std::filesystem::path("/dev/shm") / testing_support::FreshTempDir("bench-save").filename();
    std::filesystem::create_directories(folder);
    return folder;
  }
  return testing_support::FreshTempDir("bench-save");
}

// A world with the save service, saving into a fresh folder; the sample tree in memory.
struct SaveBench {
  std::filesystem::path folder;
  std::filesystem::path previousFolder = Application::persistentDataPath();
  std::unique_ptr<World> world;
  SaveController* controller = nullptr;

  explicit SaveBench(bool flush) : folder(BenchFolder(flush)) {
    Application::persistentDataPath(folder);
    WorldOptions o;
    o.clock = std::make_unique<FixedStepClock>(1.0 / 60.0);
    world = std::make_unique<World>(std::move(o));
    controller = GameObject::Create("SaveController")->AddComponent<SaveController>();
    controller->saveData = SampleSaveData();
    controller->flushToDisk = flush;
  }
  ~SaveBench() {
    world.reset();
    Application::persistentDataPath(previousFolder);
    std::filesystem::remove_all(folder);
  }
  double FileBytes() const {
    return static_cast<double>(std::filesystem::file_size(GlobalSettings::SaveFilePath()));
  }
};

}  // namespace

// Save() of the sample tree: encode, write the temporary file, rename it over save.dat; in a
// folder in memory without the flushes, and on the disk with both flushes, as the game runs it.
static void BM_Save_SaveSampleTree(benchmark::State& state, bool flush) {
  SaveBench bench(flush);
  for (auto _ : state) bench.controller->Save();
  state.counters["file_bytes"] = bench.FileBytes();
}
BENCHMARK_CAPTURE(BM_Save_SaveSampleTree, InMemory, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Save_SaveSampleTree, Flushed, true)->Unit(benchmark::kMicrosecond);

// Load() of the sample file: read, decode into a new tree, start the restore routine.
static void BM_Save_LoadSampleTree(benchmark::State& state) {
  SaveBench bench(false);
  bench.controller->Save();
  for (auto _ : state) benchmark::DoNotOptimize(bench.controller->Load());
}
BENCHMARK(BM_Save_LoadSampleTree)->Unit(benchmark::kMicrosecond);

// The codec alone, in memory.
static void BM_Save_EncodeSampleTree(benchmark::State& state) {
  const SaveData data = SampleSaveData();
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EncodeSaveData(data, bytes));
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Save_EncodeSampleTree)->Unit(benchmark::kMicrosecond);

static void BM_Save_DecodeSampleTree(benchmark::State& state) {
  std::vector<std::uint8_t> bytes;
  if (!EncodeSaveData(SampleSaveData(), bytes)) state.SkipWithError("the sample does not encode");
  for (auto _ : state) benchmark::DoNotOptimize(DecodeSaveData(bytes));
}
BENCHMARK(BM_Save_DecodeSampleTree)->Unit(benchmark::kMicrosecond);
