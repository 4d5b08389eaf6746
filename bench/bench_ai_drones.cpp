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
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_service.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/preferences.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/ai_raycaster.h"
#include "game/ai/drones_controller.h"
#include "game/ai/trigger_reaction_controller.h"
#include "support/nav_town.h"
#include "support/test_paths.h"

using engine::Vector3;

namespace {

// A drone and its eyes whose per-frame steps the benchmark runs itself, so
// that the clock sees only the drone's own work.
class BenchDrone : public game::DronesController {
 public:
  void Update() override {}
  void Step() { DronesController::Update(); }
};
class BenchEyes : public game::AI_Raycaster {
 public:
  void Update() override {}
  void Look() { AI_Raycaster::Update(); }
};

// The town's boxes as static colliders: the drones' ground rays land on its
// streets and their forward probes meet its buildings.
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

// The benchmark town with `count` drones over its streets: three in four
// patrol between points spread over the town, one in four pursues the player
// from the start (planning toward the sighting every frame, photographing and
// calling its listed guard when near). Each drone probes the ground below and
// the way ahead every frame.
class DroneWorld {
 public:
  explicit DroneWorld(int count) : dir_(testing_support::FreshTempDir("bench-drones")) {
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
    player_ = engine::Instantiate(**prefab, {12, 0, 12}, engine::Quaternion());
    game::AIDataAboutPlayer::playerTransform = &player_->transform();
    game::AIDataAboutPlayer::Instance()->lastClosestPoint = player_->transform().position();
    game::TriggerReactionController::playerIndoor = true;

    std::mt19937 rng(7);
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
      engine::GameObject* go = engine::GameObject::Create("Drone" + std::to_string(i));
      go->SetActive(false);
      go->layer(9);
      go->transform().position(meshPoint() + Vector3(0, 2.07f, 0));
      go->AddComponent<engine::Rigidbody>();
      go->AddComponent<engine::SphereCollider>()->radius = 0.38f;
      auto* agent = go->AddComponent<engine::NavMeshAgent>();
      agent->radius = 0.4f;
      agent->baseOffset = 2.07f;
      engine::GameObject* eye = engine::GameObject::Create("RayEmiter", &go->transform());
      eye->transform().localPosition({0, -0.1f, 0.3f});
      auto* d = go->AddComponent<BenchDrone>();
      d->ID = "bench.drone." + std::to_string(i);
      d->isDrone = true;
      d->pathPointsParent = &patrol->transform();
      auto* eyes = go->AddComponent<BenchEyes>();
      eyes->layermask = 257;
      eyes_.push_back(eyes);
      go->SetActive(true);
      drones_.push_back(d);
    }
    world_->Step(2);
    for (size_t i = 0; i < drones_.size(); ++i) {
      BenchDrone* d = drones_[i];
      if (i % 4 == 0) {
        d->StateChanger(game::AI_State::Pursuit);
        d->onTarget = true;
        d->lastSightPosition = player_->transform().position();
        if (i + 1 < drones_.size()) d->sendStartPursuitMassageControllers = {drones_[i + 1]};
      } else {
        d->StateChanger(game::AI_State::Walk);
      }
    }
  }
  ~DroneWorld() {
    world_.reset();
    game::AIDataAboutPlayer::playerTransform.reset();
    game::TriggerReactionController::playerIndoor = false;
    engine::Preferences::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The drones' work of one frame: every drone's sight ray and per-frame step.
  void DronesFrame() {
    for (BenchEyes* e : eyes_) e->Look();
    for (BenchDrone* d : drones_) d->Step();
  }
  // The rest of the frame: the engine moves the agents, runs the routines.
  void EngineFrame() { world_->Step(1); }

  const std::string& error() const { return error_; }
  int Pursuing() const {
    int n = 0;
    for (BenchDrone* d : drones_) n += d->State() == game::AI_State::Pursuit;
    return n;
  }
  int Low() const {
    int n = 0;
    for (BenchDrone* d : drones_) n += d->agent->baseOffset < d->defaultHeight - 0.1f;
    return n;
  }

 private:
  std::filesystem::path dir_;
  std::optional<engine::World> world_;
  engine::GameObject* player_ = nullptr;
  std::vector<BenchDrone*> drones_;
  std::vector<BenchEyes*> eyes_;
  std::string error_;
};

// The drones' share of a frame with 20 drones: their ground ray and forward
// sphere cast, the state machine with its destinations (planned every frame
// while pursuing), the turn, the height, the photos and calls, and the speed
// measurement; the engine's part of the frame runs between iterations.
void BM_AI_Drones(benchmark::State& state) {
  DroneWorld drones(20);
  if (!drones.error().empty()) {
    state.SkipWithError(drones.error().c_str());
    return;
  }
  for (auto _ : state) {
    drones.DronesFrame();
    state.PauseTiming();
    drones.EngineFrame();
    state.ResumeTiming();
  }
  state.counters["pursuing_at_end"] = drones.Pursuing();
  state.counters["low_at_end"] = drones.Low();
}
BENCHMARK(BM_AI_Drones)->Unit(benchmark::kMicrosecond)->Iterations(1800);

}  // namespace
