#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "ai_bench_town.h"
#include "engine/anim/character_motor.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"

using engine::Vector3;

namespace {

using bench_support::BenchEyes;

// A character whose per-frame step the benchmark runs itself, so that the
// clock sees only the AI's own work: the world's frame calls the no-op.
class BenchCharacter : public game::AI_Controller {
 public:
  void Update() override {}
  void Step() { AI_Controller::Update(); }
};

// The benchmark town with `count` characters in its streets, each with its
// eyes: three in four patrol between points spread over the town (and glance
// at and pursue the player when they see them), one in four pursues the player
// from the start; the player stands in the street, the catch is switched off
// (catch distance 0) so the crowd keeps moving, and every half second the
// player's footstep reaches all of them as if indoors.
class CrowdWorld {
 public:
  explicit CrowdWorld(int count) : town_("bench-ai", Street(12, 12)) {
    if (!town_.error().empty()) return;
    std::mt19937 rng(5);
    engine::Transform* patrol = bench_support::AiBenchTown::PatrolPoints(rng);
    for (int i = 0; i < count; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Guard" + std::to_string(i));
      go->SetActive(false);
      go->transform().position(bench_support::AiBenchTown::MeshPoint(rng));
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
      c->pathPointsParent = patrol;
      c->noiseByDistance = engine::AnimationCurve::Linear(0, 1, 25, 0);
      go->SetActive(true);
      characters_.push_back(c);
    }
    town_.Step(2);
    for (size_t i = 0; i < characters_.size(); ++i) {
      BenchCharacter* c = characters_[i];
      if (i % 4 == 0) {
        c->StateChanger(game::AI_State::Pursuit);
        c->onTarget = true;
        c->lastSightPosition = town_.player().transform().position();
      } else {
        c->StateChanger(game::AI_State::Walk);
      }
    }
  }

  // The AI's work of one frame: every character's step, and on every 30th
  // frame the footstep that all of them hear.
  void AiFrame(int frame) {
    for (BenchEyes* e : eyes_) e->Look();
    for (BenchCharacter* c : characters_) c->Step();
    if (frame % 30 == 0)
      game::AIDataAboutPlayer::Instance()->noise(
          game::Noise(0.8f, town_.player().transform().position()));
  }
  // The rest of the frame: the engine moves the agents, runs the routines.
  void EngineFrame() { town_.Step(1); }

 private:
  // A point in the street grid: the streets run between the 30 m x 20 m blocks.
  static Vector3 Street(float x, float z) { return {x, 0, z}; }

  bench_support::AiBenchTown town_;
  std::vector<BenchCharacter*> characters_;
  std::vector<BenchEyes*> eyes_;

 public:
  const std::string& error() const { return town_.error(); }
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
