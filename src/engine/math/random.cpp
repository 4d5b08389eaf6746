#include "engine/math/random.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/math/mathf.h"

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}

}  // namespace

void Random::InitState(uint32_t seed) {
  Generator().seed(seed);
}

uint32_t Random::NextBits() {
  return static_cast<uint32_t>(Generator()());
}

// Our own reductions instead of std::uniform_*_distribution: the standard leaves
// their algorithms to the library, and a seed must give the same game everywhere.
int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);  // 1 .. 2^32 - 1
  // Reject the top partial block so every value is equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  do {
    r = NextBits();
  } while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::value() {
  return static_cast<float>(static_cast<double>(NextBits()) / 4294967295.0);
}

float Random::Range(float min, float max) {
  float lo = std::min(min, max), hi = std::max(min, max);
  // Rounding of lo + span * t can step past hi by an ulp; the clamp keeps the promise.
  return std::clamp(lo + (hi - lo) * value(), lo, hi);
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    float m2 = p.sqrMagnitude();
    // Points very near the centre have a badly defined direction.
    if (m2 > 1e-4f) return p / std::sqrt(m2);
  }
}

Quaternion Random::rotationUniform() {
  // Shoemake's method: three uniforms give a uniformly distributed unit quaternion.
  float u1 = value(), u2 = value() * 2 * Mathf::PI, u3 = value() * 2 * Mathf::PI;
  float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}
      .normalized();
}

}  // namespace engine
