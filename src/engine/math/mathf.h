#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Scalar helpers used all over gameplay code. Angles are degrees unless a name
// says otherwise. Everything is inline: these sit in per-frame code paths.
struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  // The smallest positive float (a denormal): "different from zero" and nothing more.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

  static constexpr float Abs(float v) { return v < 0 ? -v : v; }
  static constexpr int Abs(int v) { return v < 0 ? -v : v; }
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Pow(float v, float p) { return std::pow(v, p); }
  static float Exp(float v) { return std::exp(v); }
  static float Log(float v) { return std::log(v); }
  static float Sin(float radians) { return std::sin(radians); }
  static float Cos(float radians) { return std::cos(radians); }
  static float Tan(float radians) { return std::tan(radians); }
  static float Asin(float v) { return std::asin(v); }
  static float Acos(float v) { return std::acos(v); }
  static float Atan(float v) { return std::atan(v); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }

  // 1 for zero and positive values, -1 for negative ones (never 0).
  static constexpr float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

  // `v` limited to [min, max]; callers pass min <= max.
  static constexpr float Clamp(float v, float min, float max) {
    return v < min ? min : (v > max ? max : v);
  }
  static constexpr int Clamp(int v, int min, int max) {
    return v < min ? min : (v > max ? max : v);
  }
  static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

  // a..b by t, with t clamped to [0, 1].
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where `v` lies between a and b as 0..1 (clamped); 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
  }
  // Hermite ease between from and to, t clamped.
  static constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
  }

  // Steps `current` towards `target` by at most `maxDelta` without overshooting.
  // A negative maxDelta moves away from the target.
  static constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }

  // Rounding to whole numbers. Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4,
  // -2.5 -> -2), which keeps sums of rounded values unbiased.
  static float Round(float v) { return std::nearbyint(v); }
  static float Floor(float v) { return std::floor(v); }
  static float Ceil(float v) { return std::ceil(v); }
  static int RoundToInt(float v) { return ToInt(std::nearbyint(v)); }
  static int FloorToInt(float v) { return ToInt(std::floor(v)); }
  static int CeilToInt(float v) { return ToInt(std::ceil(v)); }

  // `t` wrapped into [0, length): Repeat(-1, 3) == 2. length must be positive.
  static float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  // `t` bounced back and forth between 0 and length.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
  }

  // Shortest signed difference from `current` to `target` in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
  }
  // Lerp that goes the short way round the circle; t clamped.
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  // MoveTowards for angles: takes the short way and stops exactly on the target angle
  // (which is then returned as current plus the short difference, not wrapped).
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return current + d;
    return MoveTowards(current, current + d, maxDelta);
  }

  // Critically damped spring towards `target` that never overshoots it.
  // currentVelocity: in/out state the caller keeps between calls (start with 0).
  // smoothTime: roughly the time to reach the target; maxSpeed caps the speed;
  // deltaTime: the step (pass Time::deltaTime()). A step of 0 changes nothing.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
  }

  // Equal within a relative tolerance of 1e-6 (and a tiny absolute floor near zero).
  static bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
  }

 private:
  // Saturating conversion: NaN reads as 0 and out-of-range values as the int limits,
  // instead of the undefined behaviour of a plain cast.
  static int ToInt(float whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (whole < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
  }
};

}  // namespace engine
