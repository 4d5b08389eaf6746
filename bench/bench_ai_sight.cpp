#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/prefs/preferences.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/ai_raycaster.h"
#include "game/player/fps_animator_controller.h"
#include "support/test_paths.h"

using engine::Vector3;

namespace {

// Characters and eyes whose per-frame steps the benchmark runs itself; the
// world's frame calls the no-ops, so the clock sees only the sight test.
class StillCharacter : public game::AI_Controller {
 public:
  void Update() override {}
};
class SightBenchEyes : public game::AI_Raycaster {
 public:
  void Update() override {}
  void Look() { AI_Raycaster::Update(); }
};

// A 120 m square yard with 60 walls standing about, the player in the middle
// and `count` watchers all round, each looking toward the middle: some see the
// player, some have a wall in between, some have the player behind them or
// out of range, so every branch of the test is taken.
class SightYard {
 public:
  explicit SightYard(int count) : dir_(testing_support::FreshTempDir("bench-sight")) {
    engine::Application::persistentDataPath(dir_);
    (void)engine::Preferences::Open(dir_ / "prefs.sqlite3");
    engine::WorldOptions options;
    options.clock = std::make_unique<engine::FixedStepClock>(1.0 / 60.0);
    world_.emplace(std::move(options));

    engine::GameObject::Create("AIDataAboutPlayer")->AddComponent<game::AIDataAboutPlayer>();
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->layer(8);
    player->AddComponent<engine::CharacterController>()->center = Vector3(0, 0.9f, 0);
    player->AddComponent<game::FPSAnimatorController>();
    game::AIDataAboutPlayer::Instance()->lastClosestPoint = Vector3(0, 0, 0.1f);

    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-60, 60), turn(-1, 1);
    for (int i = 0; i < 60; ++i) {
      engine::GameObject* wall = engine::GameObject::Create("Wall");
      wall->transform().position({across(rng), 1.5f, across(rng)});
      wall->AddComponent<engine::BoxCollider>()->size = Vector3(4, 3, 0.3f);
    }
    for (int i = 0; i < count; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Watcher" + std::to_string(i));
      go->SetActive(false);
      const Vector3 at(across(rng), 0, across(rng));
      go->transform().position(at);
      // Mostly toward the player, some turned away.
      Vector3 look = Vector3(-at.x + 30 * turn(rng), 0, -at.z + 30 * turn(rng));
      go->transform().rotation(engine::Quaternion::LookRotation(look));
      engine::GameObject::Create("RayEmiter", &go->transform())
          ->transform()
          .localPosition(Vector3(0, 1.6f, 0));
      auto* c = go->AddComponent<StillCharacter>();
      c->ID = "bench.watcher." + std::to_string(i);
      eyes_.push_back(go->AddComponent<SightBenchEyes>());
      go->SetActive(true);
    }
    world_->Step(2);
  }
  ~SightYard() {
    world_.reset();
    game::AIDataAboutPlayer::playerTransform.reset();
    engine::Preferences::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void SightFrame() {
    for (SightBenchEyes* e : eyes_) e->Look();
  }
  int InSight() const {
    int n = 0;
    for (SightBenchEyes* e : eyes_) n += e->ObjectOnTarget() ? 1 : 0;
    return n;
  }

 private:
  std::filesystem::path dir_;
  std::optional<engine::World> world_;
  std::vector<SightBenchEyes*> eyes_;
};

// The sight share of a frame: every watcher's test (range, cone, at most one
// ray) and its event to its controller.
void RunSight(benchmark::State& state, int count) {
  SightYard yard(count);
  for (auto _ : state) yard.SightFrame();
  state.counters["inSight"] = yard.InSight();
}

void BM_AI_Sight40(benchmark::State& state) {
  RunSight(state, 40);
}
BENCHMARK(BM_AI_Sight40)->Unit(benchmark::kMicrosecond);

void BM_AI_Sight200(benchmark::State& state) {
  RunSight(state, 200);
}
BENCHMARK(BM_AI_Sight200)->Unit(benchmark::kMicrosecond);

}  // namespace
