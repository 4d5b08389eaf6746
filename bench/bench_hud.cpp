#include <benchmark/benchmark.h>

#include <memory>

#include "bench_scene_world.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/player/first_person_raycaster.h"

using namespace engine;

namespace {

// The HUD's share of a frame at its busiest: the view-centre ray swings between
// the health box and the item on the shelf every frame, so each ray changes the
// target, raises the found and lost events, and the HUD recolours the centre
// point and switches Interact and Grab (with their log lines). The rest of the
// frame (the player, physics stepping, drawing) is measured elsewhere.
void BM_Hud_Frame(benchmark::State& state) {
  BenchSceneWorld street("test/HudStreet");
  if (!street.world()) {
    state.SkipWithError(street.error().c_str());
    return;
  }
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
BENCHMARK(BM_Hud_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
