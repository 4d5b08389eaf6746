// The town a player installs, in the headless world: how long the game scene takes to load
// as a continued game, and one frame of game logic in it (physics, navigation, the
// characters, animation, the HUD's logic; no drawing) with the player walking up the street.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/prefs/preferences.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/fps_animator_controller.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

// A fresh folder for the player's files with the intro marked as seen, so the scene opens
// on the street with the player in control, as Continue opens it.
class ContinuedTown {
 public:
  ContinuedTown() : dir_(testing_support::FreshTempDir("bench-town")) {
    Application::persistentDataPath(dir_);
    Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    open_ = Preferences::Open(dir_ / "prefs.sqlite3").ok();
    if (open_) Preferences::SetInt("IntroComplete", 1);
  }
  ~ContinuedTown() {
    world.reset();
    if (open_) Preferences::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // A new world with the town loaded in it; false (and `error`) when it does not load.
  bool Load() {
    world.reset();
    WorldOptions options;
    options.clock = std::make_unique<FixedStepClock>(1.0 / 60.0);
    world.emplace(std::move(options));
    if (Result<void> loaded = SceneManager::TryLoadScene("Game"); !loaded) {
      error = loaded.error().Text();
      return false;
    }
    return true;
  }
  bool ok() const { return open_; }

  std::optional<World> world;
  std::string error;

 private:
  std::filesystem::path dir_;
  bool open_ = false;
};

// From the scene file to the first frame: reading and building every object, the physics
// bodies and the navigation mesh, and the scene's starts. The files are read once before
// (the loader keeps the parsed prefabs and assets, as a second load in play does).
void BM_Game_LoadTown(benchmark::State& state) {
  ContinuedTown town;
  if (!town.ok() || !town.Load()) {
    state.SkipWithError(town.error.empty() ? "no preference store" : town.error.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    town.world.reset();
    state.ResumeTiming();
    if (!town.Load()) {
      state.SkipWithError(town.error.c_str());
      return;
    }
    town.world->Step(1);
  }
}
BENCHMARK(BM_Game_LoadTown)->Unit(benchmark::kMillisecond);

// One 1/60 s frame with the player walking up the east sidewalk by the stick and every
// service of the scene running; after 40 m the player is put back at the start.
void BM_Game_TownFrame(benchmark::State& state) {
  ContinuedTown town;
  if (!town.ok() || !town.Load()) {
    state.SkipWithError(town.error.empty() ? "no preference store" : town.error.c_str());
    return;
  }
  town.world->Step(60);
  game::FPSAnimatorController* body = game::FPSAnimatorController::Instance();
  if (!body || !body->GetFirstPersonController()) {
    state.SkipWithError("the town has no player");
    return;
  }
  const Vector3 start = body->playerTransform->position();
  Input::SetAxis("Vertical", 1);
  for (auto _ : state) {
    town.world->Step(1);
    if (body->playerTransform->position().z > start.z + 40) {
      state.PauseTiming();
      body->playerTransform->SetPositionAndRotation(start, Quaternion::Euler(0, 0, 0));
      body->GetFirstPersonController()->ResetCamera();
      state.ResumeTiming();
    }
  }
  Input::ClearAxes();
}
BENCHMARK(BM_Game_TownFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
