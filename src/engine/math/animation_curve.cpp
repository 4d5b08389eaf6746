/*
 * Keeps a time-sorted list of keys and turns it into a continuous value. Evaluate binary-searches
 * for the two keys around a time and blends them with a cubic, so its result depends on the order
 * that AddKey preserves and SortKeys restores. The static builders produce two-key curves, or a
 * single key when both times are equal.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (std::isnan(time)) return keys.front().value;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;

  // First key strictly after `time`; the segment is [it - 1, it].
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  // The end checks above place `time` strictly between the first and last key, so in sorted keys
  // `it` is neither begin() nor end() and both references are valid.
  const Keyframe& k0 = *(it - 1);
  const Keyframe& k1 = *it;
  float dt = k1.time - k0.time;
  if (!(dt > 0)) return k1.value;

  // Hermite basis on s in [0, 1]; slopes scaled by the segment length.
  float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
  // An infinite slope holds k0's value across the segment: with keys (0, 1) and (2, 5), time 1.9
  // gives 1 and time 2 gives 5.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * k1.value +
         (s3 - s2) * m1;
}

int AnimationCurve::AddKey(Keyframe key) {
  auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  // lower_bound yields the first key not earlier than the new one, so a duplicate time can only be
  // here.
  if (it != keys.end() && it->time == key.time) return -1;
  it = keys.insert(it, key);
  return static_cast<int>(it - keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys.erase(keys.begin() + index);
}

void AnimationCurve::SortKeys() {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{{t0, v0}};
  float slope = (v1 - v0) / (t1 - t0);
  AnimationCurve c{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
  c.SortKeys();
  return c;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  if (t0 == t1) return AnimationCurve{{t0, value}};
  AnimationCurve c{{t0, value}, {t1, value}};
  c.SortKeys();
  return c;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{{t0, v0}};
  // Both tangents stay 0, which flattens the ends: a quarter of the way along, about 0.156 of the
  // rise is done.
  AnimationCurve c{{t0, v0}, {t1, v1}};
  c.SortKeys();
  return c;
}

}  // namespace engine
