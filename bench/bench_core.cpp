/*
 * Measures engine basics: frame ticks with many updates and sleeping routines, event dispatch, and
 * scene loading. The frame and scene cases build a world on a fixed 1/60 s clock and do their
 * setup before the timed loop. The scene case writes its own data folder and reads it back through
 * the component registration below.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/data/scene_manager.h"

using namespace engine;

namespace {

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += 1.0f; }
};
// The scene case names "BenchSpinner" in its JSON, so the two strings must match.
ENGINE_REGISTER_COMPONENT(Spinner, "BenchSpinner") {
  t.Field("angle", &Spinner::angle);
}

struct Sleeper : Component {
  // At 1/60 s a frame, one wait lasts about 60,000 frames, so a routine almost always just sits
  // waiting.
  Routine Nap() {
    while (true) co_await Wait::Seconds(1000);
  }
};

std::unique_ptr<World> MakeWorld() {
  WorldOptions o;
  o.clock = std::make_unique<FixedStepClock>(1.0 / 60.0);
  return std::make_unique<World>(std::move(o));
}

}  // namespace

static void BM_Core_FrameWith10kUpdatesAnd10kRoutines(benchmark::State& state) {
  auto world = MakeWorld();
  for (int i = 0; i < 10000; ++i) {
    GameObject* go = GameObject::Create("o");
    go->AddComponent<Spinner>();
    auto* s = go->AddComponent<Sleeper>();
    s->StartRoutine(s->Nap());
  }
  // One untimed tick takes the first-frame work out of the measurement.
  world->Tick();
  for (auto _ : state) world->Tick();
}
BENCHMARK(BM_Core_FrameWith10kUpdatesAnd10kRoutines)->Unit(benchmark::kMicrosecond);

static void BM_Core_FrameWith10kWaitingRoutines(benchmark::State& state) {
  auto world = MakeWorld();
  GameObject* go = GameObject::Create("o");
  auto* s = go->AddComponent<Sleeper>();
  // All the routines share one object and there are no Spinners, which leaves mainly the cost of
  // waiting.
  for (int i = 0; i < 10000; ++i) s->StartRoutine(s->Nap());
  world->Tick();
  for (auto _ : state) world->Tick();
}
BENCHMARK(BM_Core_FrameWith10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

static void BM_Core_EventRaise100Subscribers(benchmark::State& state) {
  struct Counter {
    int n = 0;
    void Hit() { ++n; }
  };
  // Sized up front, since subscriptions hold the address of each element and growth would move
  // them.
  std::vector<Counter> counters(100);
  Event<> e;
  for (auto& c : counters) e.Subscribe(&c, &Counter::Hit);
  for (auto _ : state) e.Raise();
  benchmark::DoNotOptimize(counters[0].n);
}
BENCHMARK(BM_Core_EventRaise100Subscribers);

static void BM_Core_LoadScene5000Objects(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "hushtown-bench-scene";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << R"({"scenes": ["Big", "Empty"]})";
  std::ofstream(dir / "scenes/Empty.json") << R"({"objects": []})";
  {
    // The enclosing block closes the stream, flushing the file before it is loaded.
    std::ofstream out(dir / "scenes/Big.json");
    out << "{\"objects\": [";
    for (int i = 0; i < 5000; ++i)
      out << (i ? "," : "") << "{\"name\": \"o" << i << "\", \"position\": [" << i
          << ", 0, 0], \"components\": [{\"type\": \"BenchSpinner\", \"angle\": 1}]}";
    out << "]}";
  }
  Application::dataPath(dir);
  auto world = MakeWorld();
  for (auto _ : state) {
    if (!SceneManager::LoadScene("Big")) state.SkipWithError("load failed");
    state.PauseTiming();
    // Switching to the empty scene off the clock means the next timed load does not pay for
    // removing 5000 objects.
    SceneManager::LoadScene("Empty");
    state.ResumeTiming();
  }
  world.reset();
  std::filesystem::remove_all(dir);
  // The data path is process-wide, so it is put back for benchmarks that run later.
  Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
}
BENCHMARK(BM_Core_LoadScene5000Objects)->Unit(benchmark::kMillisecond);
