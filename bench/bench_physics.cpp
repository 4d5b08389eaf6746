// Physics in a town-sized static world: 2,000 box colliders of buildings,
// walls and props on a 200 m square, queried by rays and sphere casts, and
// stepped with 100 loose bodies and 60 walking character capsules.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

using namespace engine;

constexpr int kBoxes = 2000;
constexpr float kTownSize = 200;

struct PhysicsTown {
  PhysicsTown() : world(Options()) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> along(-kTownSize / 2, kTownSize / 2);
    std::uniform_real_distribution<float> width(0.5f, 6), height(0.5f, 12), yaw(0, 360);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {kTownSize + 20, 1, kTownSize + 20};
    for (int i = 1; i < kBoxes; ++i) {
      GameObject* go = GameObject::Create("Box");
      const float h = height(rng);
      go->transform().position({along(rng), h / 2, along(rng)});
      go->transform().rotation(Quaternion::Euler(0, yaw(rng), 0));
      go->AddComponent<BoxCollider>()->size = {width(rng), h, width(rng)};
    }
    world.Step(5);  // the town settles into the physics world
  }
  static WorldOptions Options() {
    WorldOptions o;
    o.clock = std::make_unique<FixedStepClock>(0.02);  // one fixed step per frame
    return o;
  }
  World world;
};

struct Probe {
  Vector3 origin, direction;
};

std::vector<Probe> Probes(int count) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> along(-kTownSize / 2, kTownSize / 2);
  std::uniform_real_distribution<float> angle(0, 6.2831853f), pitch(-0.2f, 0.1f);
  std::vector<Probe> probes;
  for (int i = 0; i < count; ++i) {
    const float a = angle(rng);
    probes.push_back({{along(rng), 1.6f, along(rng)},
                      Vector3{std::cos(a), pitch(rng), std::sin(a)}.normalized()});
  }
  return probes;
}

// Eye-height rays of 50 m, the interaction and sight rays of the game.
void BM_Physics_Raycast(benchmark::State& state) {
  PhysicsTown town;
  const std::vector<Probe> probes = Probes(4096);
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Probe& p = probes[i++ & 4095];
    const std::optional<RaycastHit> hit = Physics::Raycast(p.origin, p.direction, 50);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Physics_Raycast)->Repetitions(9)->ReportAggregatesOnly(true);

// Sphere casts of the ground and obstacle probes: radius 0.4 m over 5 m.
void BM_Physics_SphereCast(benchmark::State& state) {
  PhysicsTown town;
  const std::vector<Probe> probes = Probes(4096);
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Probe& p = probes[i++ & 4095];
    const std::optional<RaycastHit> hit = Physics::SphereCast(p.origin, 0.4f, p.direction, 5);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Physics_SphereCast)->Repetitions(9)->ReportAggregatesOnly(true);

// One sweep of a character capsule over a walking step (0.3 m): the unit
// of work of CharacterController.Move, which makes three to five of them.
void BM_Physics_CapsuleSweep(benchmark::State& state) {
  PhysicsTown town;
  PhysicsWorld& w = town.world.GetService<PhysicsService>().physicsWorld();
  const std::vector<Probe> probes = Probes(4096);
  const QueryFilter solid{LayerMask::kAllLayers, false, {}, nullptr, nullptr};
  size_t i = 0;
  for (auto _ : state) {
    const Probe& p = probes[i++ & 4095];
    const Vector3 dir = state.range(0) ? Vector3::down() : Vector3{p.direction.x, 0, p.direction.z};
    benchmark::DoNotOptimize(
        w.CapsuleSweep({p.origin.x, 1.1f, p.origin.z}, 0.475f, 1.95f, dir, 0.3f, solid));
  }
}
BENCHMARK(BM_Physics_CapsuleSweep)->ArgName("down")->Arg(0)->Arg(1);

// Walks its capsule in a circle in the fixed step, as the player and the
// characters do.
class Walker : public Component {
 public:
  float phase = 0;
  void FixedUpdate() override {
    phase += Time::deltaTime() * 0.5f;
    const Vector3 v{std::cos(phase) * 2.5f, -5, std::sin(phase) * 2.5f};
    GetComponent<CharacterController>()->Move(v * Time::deltaTime());
  }
};

// One 50 Hz step: loose bodies kept tumbling (re-thrown every two seconds so
// they never all sleep) and walking capsules, among the town. The goal is
// 100 bodies and 60 capsules; the other counts show where the time goes.
void BM_Physics_StepBodiesAndCapsules(benchmark::State& state) {
  PhysicsTown town;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> spot(-30, 30), up(1, 6), spin(-3, 3);
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* go = GameObject::Create("Item");
    go->transform().position({spot(rng), up(rng) + 1, spot(rng)});
    if (i % 2)
      go->AddComponent<BoxCollider>()->size = {0.4f, 0.3f, 0.5f};
    else
      go->AddComponent<SphereCollider>()->radius = 0.2f;
    bodies.push_back(go->AddComponent<Rigidbody>());
  }
  for (int i = 0; i < state.range(1); ++i) {
    GameObject* go = GameObject::Create("Walker");
    go->layer(8);
    go->transform().position({spot(rng), 0.1f, spot(rng)});
    auto* cc = go->AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.4f;
    cc->center = {0, 0.9f, 0};
    go->AddComponent<Walker>()->phase = static_cast<float>(i);
  }
  town.world.Step(50);
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 100 == 0) {
      state.PauseTiming();
      for (Rigidbody* rb : bodies) rb->velocity({spin(rng), up(rng), spin(rng)});
      state.ResumeTiming();
    }
    town.world.Tick();
  }
}
BENCHMARK(BM_Physics_StepBodiesAndCapsules)
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"bodies", "capsules"})
    ->Args({0, 0})
    ->Args({100, 0})
    ->Args({0, 60})
    ->Args({100, 60})
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
