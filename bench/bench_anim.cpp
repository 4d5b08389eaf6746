#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/animation_service.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// A controller of the size the benchmark goal names: 3 layers of 20 looping
// states, each state with three transitions (on a float, on an int with an
// exit time, on a bool) and the first layer with root motion.
std::shared_ptr<AnimatorController> BigController() {
  std::string json = R"({"parameters": [
    {"name": "Forward", "type": "float"}, {"name": "Turn", "type": "float"},
    {"name": "Mode", "type": "int"}, {"name": "Flag", "type": "bool"}, {"name": "Hit", "type": "trigger"}],
    "layers": [)";
  for (int layer = 0; layer < 3; ++layer) {
    if (layer) json += ",";
    json += R"({"name": "L)" + std::to_string(layer) + R"(", "states": [)";
    for (int s = 0; s < 20; ++s) {
      if (s) json += ",";
      auto name = [](int i) { return "\"S" + std::to_string((i + 20) % 20) + "\""; };
      json += R"({"name": )" + name(s) + R"(, "length": )" + std::to_string(0.5 + 0.05 * s) +
              R"(, "loop": true)";
      if (layer == 0)
        json +=
            R"(, "rootMotion": {"velocity": [{"parameter": "Forward", "scale": 1.5}], "turn": [{"parameter": "Turn", "scale": 90}]})";
      json += R"(, "transitions": [)";
      json +=
          R"({"to": )" + name(s + 1) +
          R"(, "duration": 0.2, "conditions": [{"parameter": "Forward", "mode": "greater", "threshold": )" +
          std::to_string(0.05 * s) + "}]},";
      json +=
          R"({"to": )" + name(s - 1) +
          R"(, "exitTime": 0.9, "conditions": [{"parameter": "Mode", "mode": "equals", "threshold": )" +
          std::to_string(s % 4) + "}]},";
      json += R"({"to": )" + name(s + 7) + R"(, "conditions": [{"parameter": "Flag"}]}]})";
    }
    json += R"(], "anyState": [{"to": "S0", "conditions": [{"parameter": "Hit"}]}]})";
  }
  json += "]}";
  auto c = ParseAnimatorController(json, "bench.json");
  if (!c) throw std::runtime_error(c.error().Text());
  return *c;
}

}  // namespace

// One animation frame of 500 animators of 3 layers and 20 states, with the
// game setting a few parameters on each every frame. Goal: at most 0.5 ms.
static void BM_Anim_500AnimatorsFrame(benchmark::State& state) {
  WorldOptions options;
  options.clock = std::make_unique<FixedStepClock>(1.0 / 60.0);
  World world(std::move(options));
  auto controller = BigController();
  std::vector<Animator*> animators;
  for (int i = 0; i < 500; ++i) {
    GameObject* go = GameObject::Create("Body" + std::to_string(i));
    Animator* a = go->AddComponent<Animator>();
    a->controller = controller;
    a->applyRootMotion = true;
    animators.push_back(a);
  }
  world.Tick();  // first frame: Start, service registration
  AnimationService& service = world.GetService<AnimationService>();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < animators.size(); ++i) {
      Animator* a = animators[i];
      float phase = static_cast<float>((frame + i * 7) % 120) / 120.0f;
      a->SetFloat("Forward", phase);
      a->SetFloat("Turn", phase - 0.5f);
      a->SetInteger("Mode", (frame / 30 + static_cast<int>(i)) % 4);
      a->SetBool("Flag", (frame + i) % 97 == 0);
    }
    service.OnAnimate();
  }
  state.counters["animators"] = static_cast<double>(service.animatorCount());
}
BENCHMARK(BM_Anim_500AnimatorsFrame)->Unit(benchmark::kMicrosecond);
