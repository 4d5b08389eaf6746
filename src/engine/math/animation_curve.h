#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// One point of a curve. Tangents are slopes (value per unit of time) of the curve
// as it arrives at the key (inTangent) and as it leaves it (outTangent). An
// infinite outTangent (or inTangent of the next key) makes the segment a step.
struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

// A curve authored as keys, evaluated as cubic Hermite segments between them and
// held flat at the first and last key's value outside them.
//
// `keys` must be in increasing time order for Evaluate; AddKey keeps them so, and
// data that sets `keys` directly calls SortKeys() once after loading.
class AnimationCurve {
 public:
  std::vector<Keyframe> keys;

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {}

  // The curve's value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;

  // Inserts a key in time order and returns its index. A key at a time that is
  // already taken is refused and -1 returned.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
  // Removes the key at `index` (ignored when out of range).
  void RemoveKey(int index);
  // Stable sort by time, for keys that came from data.
  void SortKeys();
  int length() const { return static_cast<int>(keys.size()); }

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // A flat line of `value` from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float value);
  // An S-curve from (t0, v0) to (t1, v1), flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};

}  // namespace engine
