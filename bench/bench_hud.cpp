#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_scene_world.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/hud/overlay_state_fader.h"
#include "game/player/first_person_raycaster.h"

using namespace engine;

namespace {

// The HUD's share of a frame at its busiest: the view-centre ray swings between
// the health box and the item on the shelf every frame, so each ray changes the
// target, raises the found and lost events, and the HUD recolours the centre
// point and switches Interact and Grab (with their log lines). Every effect is
// under way at once (the eyes closing, the controls in their noise, a photo
// flash, a message opening), so each frame also puts the four overlays' looks
// on their images and the key labels follow the device. The effects' own
// routines are a handful of resumptions a frame and are not in the figure; the
// rest of the frame (the player, physics stepping, drawing) is measured elsewhere.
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
  game::CanvasUIController* hud = game::CanvasUIController::Instance();
  hud->CloseEyes();
  hud->DisableUIAnim();
  hud->MakePhoto();
  hud->ShowMassage(game::Massage(nullptr, "A message on its way in", 3));
  street.world()->Step(5);
  std::vector<game::OverlayStateFader*> looks;
  for (const char* name : {"HUD/Mask", "HUD/Vignette", "HUD/PhotoBlink", "HUD/MassageBox"}) {
    GameObject* go = GameObject::Find(name);
    if (auto* look = go ? go->GetComponent<game::OverlayStateFader>() : nullptr)
      looks.push_back(look);
  }
  if (looks.size() != 4) {
    state.SkipWithError("the HUD lacks one of its four overlay looks");
    return;
  }
  const Quaternion ahead = eye->rotation(), left = Quaternion::Euler(0, -90, 0) * ahead;
  int frame = 0;
  for (auto _ : state) {
    eye->rotation(frame++ % 2 ? left : ahead);
    ray->CastRay();
    hud->Update();
    for (game::OverlayStateFader* look : looks) look->Apply();
  }
  benchmark::DoNotOptimize(ray->objOnTarget.get());
}
BENCHMARK(BM_Hud_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
