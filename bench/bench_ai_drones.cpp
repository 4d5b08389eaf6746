#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "ai_bench_town.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/ai/drones_controller.h"

using engine::Vector3;

namespace {

// A drone and its eyes whose per-frame steps the benchmark runs itself, so
// that the clock sees only the drone's own work.
class BenchDrone : public game::DronesController {
 public:
  void Update() override {}
  void Step() { DronesController::Update(); }
};
using bench_support::BenchEyes;

// The benchmark town with `count` drones over its streets: three in four
// patrol between points spread over the town, one in four pursues the player
// from the start (planning toward the sighting every frame, photographing and
// calling its listed guard when near). Each drone probes the ground below and
// the way ahead every frame.
class DroneWorld {
 public:
  explicit DroneWorld(int count) : town_("bench-drones", Vector3(12, 0, 12)) {
    if (!town_.error().empty()) return;
    std::mt19937 rng(7);
    engine::Transform* patrol = bench_support::AiBenchTown::PatrolPoints(rng);
    for (int i = 0; i < count; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Drone" + std::to_string(i));
      go->SetActive(false);
      go->layer(9);
      go->transform().position(bench_support::AiBenchTown::MeshPoint(rng) + Vector3(0, 2.07f, 0));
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
      d->pathPointsParent = patrol;
      auto* eyes = go->AddComponent<BenchEyes>();
      eyes->layermask = 257;
      eyes_.push_back(eyes);
      go->SetActive(true);
      drones_.push_back(d);
    }
    town_.Step(2);
    for (size_t i = 0; i < drones_.size(); ++i) {
      BenchDrone* d = drones_[i];
      if (i % 4 == 0) {
        d->StateChanger(game::AI_State::Pursuit);
        d->onTarget = true;
        d->lastSightPosition = town_.player().transform().position();
        if (i + 1 < drones_.size()) d->sendStartPursuitMassageControllers = {drones_[i + 1]};
      } else {
        d->StateChanger(game::AI_State::Walk);
      }
    }
  }

  // The drones' work of one frame: every drone's sight ray and per-frame step.
  void DronesFrame() {
    for (BenchEyes* e : eyes_) e->Look();
    for (BenchDrone* d : drones_) d->Step();
  }
  // The rest of the frame: the engine moves the agents, runs the routines.
  void EngineFrame() { town_.Step(1); }

  const std::string& error() const { return town_.error(); }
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
  bench_support::AiBenchTown town_;
  std::vector<BenchDrone*> drones_;
  std::vector<BenchEyes*> eyes_;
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
