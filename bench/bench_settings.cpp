#include <benchmark/benchmark.h>

#include "bench_scene_world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/slider.h"
#include "game/hud/pause_panel_controller.h"

namespace {

// One frame's worth of a volume slider being dragged in the pause panel: the value changes,
// so the handler stores it in the preference store and sets the mixer through the curve. A
// drag does this every frame, so it must stay far below a frame (16.7 ms at 60 Hz).
void BM_Settings_VolumeSliderDrag(benchmark::State& state) {
  BenchSceneWorld street("test/ShopStreet");
  if (!street.world()) {
    state.SkipWithError(street.error().c_str());
    return;
  }
  game::PausePanelController* pause = game::PausePanelController::Instance();
  if (!pause || !pause->soundSlider) {
    state.SkipWithError("the shop street has no pause panel with a sound slider");
    return;
  }
  int step = 0;
  for (auto _ : state) pause->soundSlider->value(static_cast<float>(++step % 100) / 100.0f);
  engine::Preferences::WaitUntilSynced();
}
BENCHMARK(BM_Settings_VolumeSliderDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
