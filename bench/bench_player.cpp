#include <benchmark/benchmark.h>

#include <memory>

#include "bench_scene_world.h"
#include "engine/input/input.h"
#include "game/player/fps_animator_controller.h"

using namespace engine;

namespace {

// One whole frame of the test street while the player walks and turns: the movement
// controller's fixed step, the body's animation drive, footsteps with their noises,
// the stamina drain, both meters and the audio service, with the engine's services
// (physics, navigation, animation, audio, interface) that run them. Headless: nothing
// is drawn. The joystick swaps between forwards and backwards so the player stays on
// the street however many frames are measured.
void BM_Player_Frame(benchmark::State& state) {
  BenchSceneWorld street("test/PlayerStreet");
  engine::World* world = street.world();
  if (!world) {
    state.SkipWithError(street.error().c_str());
    return;
  }
  Input::SetAxis("m_Horizontal", 3);
  int frame = 0;
  for (auto _ : state) {
    if (frame % 240 == 0) Input::SetAxis("Vertical", (frame / 240) % 2 ? -1.0f : 1.0f);
    world->Step(1);
    ++frame;
  }
  Input::ClearAxes();
  benchmark::DoNotOptimize(game::FPSAnimatorController::Instance());
}
BENCHMARK(BM_Player_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
