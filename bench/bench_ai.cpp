#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/anim/character_motor.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/math/animation_curve.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_service.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/preferences.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/ai_raycaster.h"
#include "game/ai/trigger_reaction_controller.h"
#include "support/nav_town.h"
#include "support/test_paths.h"

using engine::Vector3;

namespace {

// A character and its eyes whose per-frame steps the benchmark runs itself, so
// that the clock sees only the AI's own work: the world's frame calls the no-ops.
class BenchCharacter : public game::AI_Controller {
 public:
  void Update() override {}
  void Step() { AI_Controller::Update(); }
};
class BenchEyes : public game::AI_Raycaster {
 public:
  void Update() override {}
  void Look() { AI_Raycaster::Update(); }
};

// The town's boxes as static colliders, so that sight rays meet its walls.
void AddTownColliders(const engine::NavBuildInput& input) {
  auto add = [](const engine::NavBox& box) {
    engine::GameObject* go = engine::GameObject::Create("Wall");
    go->transform().SetPositionAndRotation(box.center, box.rotation);
    go->transform().localScale(box.halfExtents * 2.0f);
    go->AddComponent<engine::BoxCollider>();
  };
  for (const engine::NavWalkableBox& w : input.walkableBoxes) add(w.box);
  for (const engine::NavBox& b : input.obstacleBoxes) add(b);
}

// The benchmark town with `count` characters in its streets, each with its
// eyes: three in four patrol between points spread over the town (and glance
// at and pursue the player when they see them), one in four pursues the player
// from the start; the player stands in the street, the catch is switched off
// (catch distance 0) so the crowd keeps moving, and every half second the
// player's footstep reaches all of them as if indoors.
class CrowdWorld {
 public:
  explicit CrowdWorld(int count) : dir_(testing_support::FreshTempDir("bench-ai")) {
    engine::Application::persistentDataPath(dir_);
    (void)engine::Preferences::Open(dir_ / "prefs.sqlite3");
    engine::WorldOptions options;
    options.clock = std::make_unique<engine::FixedStepClock>(1.0 / 60.0);
    world_.emplace(std::move(options));
    const engine::NavBuildInput town = testing_support::MakeNavTown(4, 3).input;
    world_->GetService<engine::NavService>().Build(town);
    AddTownColliders(town);

    engine::GameObject::Create("AIDataAboutPlayer")->AddComponent<game::AIDataAboutPlayer>();
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    auto prefab = engine::Assets::Get<engine::Prefab>("prefabs/player.json");
    if (!prefab) {
      error_ = prefab.error().Text();
      return;
    }
    player_ = engine::Instantiate(**prefab, Street(12, 12), engine::Quaternion());
    game::AIDataAboutPlayer::playerTransform = &player_->transform();
    game::AIDataAboutPlayer::Instance()->lastClosestPoint = player_->transform().position();
    game::TriggerReactionController::playerIndoor = true;

    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(0, 200), z(0, 120);
    auto meshPoint = [&] {
      while (true)
        if (auto hit =
                engine::Navigation::SamplePosition({x(rng), 0, z(rng)}, 1, engine::kAllAreas))
          if (hit->position.y < 1) return hit->position;
    };
    engine::GameObject* patrol = engine::GameObject::Create("Patrol");
    for (int i = 0; i < 12; ++i) {
      engine::GameObject* p = engine::GameObject::Create("P", &patrol->transform());
      p->transform().position(meshPoint());
    }
    for (int i = 0; i < count; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Guard" + std::to_string(i));
      go->SetActive(false);
      go->transform().position(meshPoint());
      auto* agent = go->AddComponent<engine::NavMeshAgent>();
      agent->speed = 0.3f;
      agent->radius = 0.35f;
      go->AddComponent<engine::CharacterMotor>()->moveSpeed = 4;
      engine::GameObject* eye = engine::GameObject::Create("RayEmiter", &go->transform());
      eye->transform().localPosition({0, 1.68f, 0.18f});
      auto* c = go->AddComponent<BenchCharacter>();
      c->ID = "bench.guard." + std::to_string(i);
      c->catchUpDistance = 0;
      auto* eyes = go->AddComponent<BenchEyes>();
      eyes->layermask = 257;
      eyes_.push_back(eyes);
      c->pathPointsParent = &patrol->transform();
      c->noiseByDistance = engine::AnimationCurve::Linear(0, 1, 25, 0);
      go->SetActive(true);
      characters_.push_back(c);
    }
    world_->Step(2);
    for (size_t i = 0; i < characters_.size(); ++i) {
      BenchCharacter* c = characters_[i];
      if (i % 4 == 0) {
        c->StateChanger(game::AI_State::Pursuit);
        c->onTarget = true;
        c->lastSightPosition = player_->transform().position();
      } else {
        c->StateChanger(game::AI_State::Walk);
      }
    }
  }
  ~CrowdWorld() {
    world_.reset();
    game::AIDataAboutPlayer::playerTransform.reset();
    game::TriggerReactionController::playerIndoor = false;
    engine::Preferences::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The AI's work of one frame: every character's step, and on every 30th
  // frame the footstep that all of them hear.
  void AiFrame(int frame) {
    for (BenchEyes* e : eyes_) e->Look();
    for (BenchCharacter* c : characters_) c->Step();
    if (frame % 30 == 0)
      game::AIDataAboutPlayer::Instance()->noise(
          game::Noise(0.8f, player_->transform().position()));
  }
  // The rest of the frame: the engine moves the agents, runs the routines.
  void EngineFrame() { world_->Step(1); }

 private:
  // A point in the street grid: the streets run between the 30 m x 20 m blocks.
  static Vector3 Street(float x, float z) { return {x, 0, z}; }

  std::filesystem::path dir_;
  std::optional<engine::World> world_;
  engine::GameObject* player_ = nullptr;
  std::vector<BenchCharacter*> characters_;
  std::vector<BenchEyes*> eyes_;
  std::string error_;

 public:
  const std::string& error() const { return error_; }
  // How many pursue, and how many see the player, right now.
  int Pursuing() const {
    int n = 0;
    for (BenchCharacter* c : characters_) n += c->State() == game::AI_State::Pursuit;
    return n;
  }
  int Seeing() const {
    int n = 0;
    for (BenchCharacter* c : characters_) n += c->onTarget;
    return n;
  }
};

// The AI's share of a frame with `count` characters: their per-frame steps
// (state machine, pursuit destinations planned every frame, the motor's move,
// speed measurement) and, averaged in, one footstep every half second heard by
// all. The engine's own part of the frame (agents stepping along their paths,
// physics, routines) runs between iterations outside the clock.
void RunCrowd(benchmark::State& state, int count) {
  CrowdWorld crowd(count);
  if (!crowd.error().empty()) {
    state.SkipWithError(crowd.error().c_str());
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    crowd.AiFrame(frame++);
    state.PauseTiming();
    crowd.EngineFrame();
    state.ResumeTiming();
  }
  state.counters["pursuing_at_end"] = crowd.Pursuing();
  state.counters["seeing_at_end"] = crowd.Seeing();
}

void BM_AI_Frame40(benchmark::State& state) {
  RunCrowd(state, 40);
}
BENCHMARK(BM_AI_Frame40)->Unit(benchmark::kMicrosecond)->Iterations(1800);

void BM_AI_Frame200(benchmark::State& state) {
  RunCrowd(state, 200);
}
BENCHMARK(BM_AI_Frame200)->Unit(benchmark::kMicrosecond)->Iterations(1800);

}  // namespace
