#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/ai/character_figure.h"

using namespace engine;

namespace {

// A figure of the humanoid kind: seven pivots turned every frame.
game::CharacterFigure* MakeFigure(int i) {
  GameObject* root = GameObject::Create("Figure" + std::to_string(i));
  root->transform().position({static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2});
  auto pivot = [](const char* name, GameObject* parent, Vector3 at) {
    GameObject* g = GameObject::Create(name, &parent->transform());
    g->transform().localPosition(at);
    return g;
  };
  GameObject* body = pivot("Body", root, {});
  GameObject* upper = pivot("UpperBody", body, {0, 0.9f, 0});
  auto* f = root->AddComponent<game::CharacterFigure>();
  f->body = &body->transform();
  f->upperBody = &upper->transform();
  f->legL = &pivot("LegL", body, {-0.1f, 0.9f, 0})->transform();
  f->legR = &pivot("LegR", body, {0.1f, 0.9f, 0})->transform();
  f->armL = &pivot("ArmL", upper, {-0.3f, 0.55f, 0})->transform();
  f->armR = &pivot("RightArm", upper, {0.3f, 0.55f, 0})->transform();
  f->head = &pivot("Neck", upper, {0, 0.6f, 0})->transform();
  return f;
}

}  // namespace

// The figures' own work of one frame for 40 walking characters (the town has
// fewer): speed measured, pose blended, limbs swung, head aimed, seven pivots
// turned each. Goal: a small share of the town's 1 ms for all its characters.
static void BM_AI_Figures40(benchmark::State& state) {
  WorldOptions options;
  options.clock = std::make_unique<FixedStepClock>(1.0 / 60.0);
  World world(std::move(options));
  std::vector<game::CharacterFigure*> figures;
  for (int i = 0; i < 40; ++i) figures.push_back(MakeFigure(i));
  world.Tick();  // Start everywhere, and a frame's delta time
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < figures.size(); ++i) {
      Transform& t = figures[i]->transform();
      const float pace = 0.5f + 0.1f * static_cast<float>(i % 30);  // 0.5 .. 3.4 m/s
      t.position(t.position() + Vector3(0, 0, pace / 60.0f));
      figures[i]->LateUpdate();
    }
  }
  state.counters["figures"] = static_cast<double>(figures.size());
  benchmark::DoNotOptimize(frame);
}
BENCHMARK(BM_AI_Figures40)->Unit(benchmark::kMicrosecond);
