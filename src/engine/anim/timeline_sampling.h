#pragma once

#include "engine/anim/timeline_asset.h"

namespace engine {

// Evaluation of a timeline's tracks at a moment: pure functions of the asset,
// shared by the TimelinePlayer and the tests.

// The curve's value at `time` (held before the first key and after the last).
// The curve must not be empty.
Vector3 SampleCurve(const TimelineCurve<Vector3>& curve, float time, TimelineEase ease);
Quaternion SampleCurve(const TimelineCurve<Quaternion>& curve, float time, TimelineEase ease);
float SampleCurve(const TimelineCurve<float>& curve, float time,
                  TimelineEase ease = TimelineEase::Linear);

// Whether an activation track shows its target at `time`. A clip covers
// [start, end); one that ends at the timeline's end also covers that moment,
// so a held timeline keeps it shown.
bool ActivationAt(const TimelineTrack& track, float time, float duration);

// Whether a one-off time is reached by a step of the playhead from `from` to
// `to`: (from, to], or [from, to] when `includeFrom` (the step that starts
// playback, so that a marker at 0 fires).
// Times are sums of frame steps, so the comparison allows a microsecond of
// rounding; successive spans still tile, so nothing is reached twice.
inline bool Reached(float time, double from, double to, bool includeFrom) {
  constexpr double kSlack = 1e-6;
  return (includeFrom ? time >= from - kSlack : time > from + kSlack) && time <= to + kSlack;
}

}  // namespace engine
