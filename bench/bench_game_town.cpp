// The town a player installs: how long the game scene takes to load as a continued game,
// one frame of game logic in it with every character awake (physics, navigation, the
// characters, animation, the HUD's logic; no drawing) while the player walks up the street,
// and one drawn 1280 x 720 frame of the player's view on Mesa's software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/prefs/preferences.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/render_service.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_optimizer.h"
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

// The optimiser keeps the characters of the places the player is not in asleep; for the
// worst frame every one of them is woken (its object and the objects above it switched on,
// its controller enabled and restarted from Wait) and the optimiser itself is switched off
// so that no indoor or outdoor verdict puts any of them back to sleep. Returns how many
// characters there are; `asleep` counts those that were not running before.
int WakeEveryCharacter(int& asleep) {
  if (game::AI_Optimizer* optimiser = FindObjectOfType<game::AI_Optimizer>(true))
    optimiser->enabled(false);
  std::vector<game::AI_Controller*> characters = FindObjectsOfType<game::AI_Controller>(true);
  for (game::AI_Controller* c : characters) {
    if (!c->isActiveAndEnabled()) ++asleep;
    for (Transform* t = &c->transform(); t; t = t->parent()) t->gameObject().SetActive(true);
    c->enabled(true);
    c->RestartAfterEnable();
  }
  return static_cast<int>(characters.size());
}

// One 1/60 s frame with every character awake, the player walking up the east sidewalk by
// the stick and every service of the scene running; after 40 m the player is put back at
// the start.
void BM_Game_TownFrame(benchmark::State& state) {
  ContinuedTown town;
  if (!town.ok() || !town.Load()) {
    state.SkipWithError(town.error.empty() ? "no preference store" : town.error.c_str());
    return;
  }
  town.world->Step(60);
  int asleep = 0;
  const int characters = WakeEveryCharacter(asleep);
  town.world->Step(60);
  int awake = 0;
  for (game::AI_Controller* c : FindObjectsOfType<game::AI_Controller>())
    if (c->isActiveAndEnabled()) ++awake;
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
  state.counters["characters"] = characters;
  state.counters["woken"] = asleep;
  state.counters["awake"] = awake;
}
BENCHMARK(BM_Game_TownFrame)->Unit(benchmark::kMicrosecond);

// One drawn frame of the player's view a second after the town loaded: culling, batching,
// the HUD, and waiting for Mesa's software renderer to finish the 1280 x 720 picture. No
// game logic runs between the frames measured.
void BM_Render_Town(benchmark::State& state) {
  constexpr int kWidth = 1280, kHeight = 720;
  if (auto display = VirtualDisplay::Ensure(); !display) {
    state.SkipWithError(display.error().Text().c_str());
    return;
  }
  WindowSettings ws;
  ws.hidden = true;
  ws.width = kWidth;
  ws.height = kHeight;
  auto window = Window::Open(ws);
  if (!window) {
    state.SkipWithError(window.error().Text().c_str());
    return;
  }
  auto created = GlDevice::Create();
  if (!created) {
    state.SkipWithError(created.error().Text().c_str());
    return;
  }
  std::unique_ptr<GlDevice> device = std::move(*created);
  device->DrawOffscreen(kWidth, kHeight);
  Screen::SetSize(kWidth, kHeight);
  {
    ContinuedTown town;
    if (!town.ok() || !town.Load()) {
      state.SkipWithError(town.error.empty() ? "no preference store" : town.error.c_str());
      return;
    }
    town.world->Step(60);
    RenderService& rs = town.world->GetService<RenderService>();
    // The first frames compile the rasteriser's shader variants: a warm-up, not a frame.
    for (int i = 0; i < 3; ++i) {
      device->Render(rs.BuildFrame(kWidth, kHeight));
      device->Finish();
    }
    for (auto _ : state) {
      device->Render(rs.BuildFrame(kWidth, kHeight));
      device->Finish();
    }
    state.counters["shapes"] = rs.lastStats().shapes;
    state.counters["draw_calls"] = device->lastDrawCalls();
    state.counters["ui_triangles"] = rs.lastStats().uiTriangles;
  }
  device.reset();
}
BENCHMARK(BM_Render_Town)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
