#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "game/player/fps_animator_controller.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

// One whole frame of the test street while the player walks and turns: the movement
// controller's fixed step, the body's animation drive, footsteps with their noises,
// the stamina drain, both meters and the audio service, with the engine's services
// (physics, navigation, animation, audio, interface) that run them. Headless: nothing
// is drawn. The joystick swaps between forwards and backwards so the player stays on
// the street however many frames are measured.
void BM_Player_Frame(benchmark::State& state) {
  std::filesystem::path dir = testing_support::FreshTempDir("bench-player");
  Application::persistentDataPath(dir);
  Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  if (!Preferences::Open(dir / "prefs.sqlite3").ok()) {
    state.SkipWithError("the preference store cannot be opened");
    return;
  }
  {
    WorldOptions options;
    options.clock = std::make_unique<FixedStepClock>(1.0 / 60.0);
    World world(std::move(options));
    if (Result<void> loaded = SceneManager::TryLoadScene("test/PlayerStreet"); !loaded) {
      state.SkipWithError(loaded.error().Text().c_str());
      return;
    }
    world.Step(30);
    Input::SetAxis("m_Horizontal", 3);
    int frame = 0;
    for (auto _ : state) {
      if (frame % 240 == 0) Input::SetAxis("Vertical", (frame / 240) % 2 ? -1.0f : 1.0f);
      world.Step(1);
      ++frame;
    }
    Input::ClearAxes();
    benchmark::DoNotOptimize(game::FPSAnimatorController::Instance());
  }
  Preferences::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Player_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
