/*
 * Adds the listener to its world's AudioService when enabled and leaves it when disabled or
 * destroyed. The global volume is one variable shared by the whole process.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_service.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/register.h"

namespace engine {

namespace {
float globalVolume = 1;
}  // namespace

float AudioListener::volume() {
  return globalVolume;
}

void AudioListener::volume(float value) {
  // NaN is dropped first because clamping would let it through.
  if (!std::isnan(value)) globalVolume = std::clamp(value, 0.0f, 1.0f);
}

AudioListener::~AudioListener() {
  record_.Leave(*this);
}

void AudioListener::OnEnable() {
  gameObject().world().GetService<AudioService>().Add(*this);
}

void AudioListener::OnDisable() {
  record_.Leave(*this);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::AudioListener, "AudioListener") {}
