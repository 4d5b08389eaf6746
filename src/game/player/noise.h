#pragma once

#include <algorithm>

#include "engine/math/vector3.h"

namespace game {

// How loud something was and where. The loudness is always within 0..1.
struct Noise {
  float value = 0;
  engine::Vector3 noisePosition;

  Noise() = default;
  Noise(float loudness, engine::Vector3 position)
      : value(std::clamp(loudness, 0.0f, 1.0f)), noisePosition(position) {}
};

}  // namespace game
