/*
 * Finds the pair of keys around a moment, bends the fraction between them by the ease, and blends
 * the two values. Outside the keys the nearest end value is returned unblended. Activation tracks
 * have no curve and are answered from their clips' intervals.
 */
#include "engine/anim/timeline_sampling.h"

#include <algorithm>

namespace engine {

namespace {

// Index i of the segment [times[i], times[i+1]] holding `time`, and the
// fraction along it; `hold` is set when `time` lies outside the keys.
struct Segment {
  size_t i = 0;
  float u = 0;
  bool hold = true;
};

Segment Find(const std::vector<float>& times, float time) {
  Segment s;
  // A single key also lands here and holds at index 0.
  if (times.size() < 2 || time <= times.front()) return s;
  if (time >= times.back()) {
    s.i = times.size() - 1;
    return s;
  }
  // The first key strictly later than time ends the segment: with keys 0, 1, 3 and time 1, i is 1
  // and u is 0. Strictly later also keeps the divisor below above zero when keys share a time.
  auto it = std::upper_bound(times.begin(), times.end(), time);
  s.i = static_cast<size_t>(it - times.begin()) - 1;
  s.u = (time - times[s.i]) / (times[s.i + 1] - times[s.i]);
  s.hold = false;
  return s;
}

float Shape(float u, TimelineEase ease) {
  switch (ease) {
    case TimelineEase::Linear:
      return u;
    case TimelineEase::Smooth:
      return u * u * (3 - 2 * u);
    case TimelineEase::Step:
      // A fraction of 0 keeps the earlier key's value until the next key is reached.
      return 0;
  }
  return u;
}

}  // namespace

Vector3 SampleCurve(const TimelineCurve<Vector3>& c, float time, TimelineEase ease) {
  Segment s = Find(c.times, time);
  if (s.hold) return c.values[s.i];
  return Vector3::LerpUnclamped(c.values[s.i], c.values[s.i + 1], Shape(s.u, ease));
}

Quaternion SampleCurve(const TimelineCurve<Quaternion>& c, float time, TimelineEase ease) {
  Segment s = Find(c.times, time);
  if (s.hold) return c.values[s.i];
  return Quaternion::Slerp(c.values[s.i], c.values[s.i + 1], Shape(s.u, ease));
}

float SampleCurve(const TimelineCurve<float>& c, float time, TimelineEase ease) {
  Segment s = Find(c.times, time);
  if (s.hold) return c.values[s.i];
  return c.values[s.i] + (c.values[s.i + 1] - c.values[s.i]) * Shape(s.u, ease);
}

bool ActivationAt(const TimelineTrack& track, float time, float duration) {
  for (const auto& clip : track.clips) {
    if (time >= clip.start && (time < clip.end || (clip.end >= duration && time >= duration)))
      return true;
  }
  return false;
}

}  // namespace engine
