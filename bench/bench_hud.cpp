#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/math/quaternion.h"
#include "engine/prefs/preferences.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/player/first_person_raycaster.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

// The HUD's share of a frame at its busiest: the view-centre ray swings between
// the health box and the item on the shelf every frame, so each ray changes the
// target, raises the found and lost events, and the HUD recolours the centre
// point and switches Interact and Grab (with their log lines). The rest of the
// frame (the player, physics stepping, drawing) is measured elsewhere.
void BM_Hud_Frame(benchmark::State& state) {
  std::filesystem::path dir = testing_support::FreshTempDir("bench-hud");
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
    if (Result<void> loaded = SceneManager::TryLoadScene("test/HudStreet"); !loaded) {
      state.SkipWithError(loaded.error().Text().c_str());
      return;
    }
    world.Step(30);
    game::FirstPersonRaycaster* ray = game::FirstPersonRaycaster::Instance();
    Transform* eye = ray ? ray->GetStartPointOfRaycast() : nullptr;
    if (!eye || !game::CanvasUIController::Instance()) {
      state.SkipWithError("the test street has no ray or no HUD");
      return;
    }
    const Quaternion ahead = eye->rotation(), left = Quaternion::Euler(0, -90, 0) * ahead;
    int frame = 0;
    for (auto _ : state) {
      eye->rotation(frame++ % 2 ? left : ahead);
      ray->CastRay();
    }
    benchmark::DoNotOptimize(ray->objOnTarget.get());
  }
  Preferences::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Hud_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
