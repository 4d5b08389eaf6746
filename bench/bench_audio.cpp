#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// One frame of sound for 64 positioned, looping sources that all move: the objects move,
// then the service advances its clocks and hands positions and gains to the backend, as
// the frame loop does.
void BM_Audio_64MovingSources(benchmark::State& state, AudioBackendKind kind) {
  // OpenAL Soft's null output: a real mixer thread and device path, no sound card needed.
  setenv("ALSOFT_DRIVERS", "null", 1);
  AudioBackendOptions saved = AudioService::backendOptions();
  AudioService::backendOptions({kind, "", 64});
  {
    World world;
    AudioService& service = world.GetService<AudioService>();
    if (kind == AudioBackendKind::Device && !service.backend().hasDevice()) {
      state.SkipWithError("OpenAL Soft did not open its null output");
      AudioService::backendOptions(saved);
      return;
    }
    auto clip = std::make_shared<AudioClip>(
        "hum", 1, 22050, std::vector<std::int16_t>(22050, 0));  // a second, looped
    GameObject::Create("Main Camera")->AddComponent<AudioListener>();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 64; ++i) {
      auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
      s->clip = clip;
      s->loop = true;
      s->spatialBlend = 1;
      s->maxDistance = 50;
      s->Play();
      sources.push_back(s);
    }
    float t = 0;
    for (auto _ : state) {
      t += 1 / 60.0f;
      for (std::size_t i = 0; i < sources.size(); ++i) {
        float a = t + static_cast<float>(i);
        sources[i]->transform().position({20 * std::cos(a), 1, 20 * std::sin(a)});
      }
      service.OnInput();
      service.OnEndFrame();
    }
    state.SetLabel(std::string(service.backend().name()));
  }
  AudioService::backendOptions(saved);
}

}  // namespace

// On OpenAL Soft's null output, and on the silent twin (the cost without the device calls).
BENCHMARK_CAPTURE(BM_Audio_64MovingSources, OpenAl, AudioBackendKind::Device)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Audio_64MovingSources, Silent, AudioBackendKind::Silent)
    ->Unit(benchmark::kMicrosecond);
