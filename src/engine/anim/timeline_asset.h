#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/operation_call.h"
#include "engine/data/assets.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// A timeline: an authored sequence of a fixed duration whose tracks act on
// objects bound by path when a TimelinePlayer plays it (panels opening, the
// lid of a crate, the final sequence). Immutable once loaded; shared by every
// player that plays it. All times are seconds from the start, within 0..duration.

// Shapes of the in-between of transform keys.
enum class TimelineEase {
  Linear,  // straight interpolation (rotations by slerp)
  Smooth,  // eases in and out of each key
  Step,    // holds each key's value until the next key
};

// A value keyed at times (strictly increasing, at least one key).
template <class T>
struct TimelineCurve {
  std::vector<float> times;
  std::vector<T> values;
  bool empty() const { return times.empty(); }
};

// An interval during which an activation track shows its target.
struct TimelineActivationClip {
  float start = 0;
  float end = 0;  // > start
};

// What an activation track leaves behind when playback stops or is stopped.
enum class TimelinePostPlayback {
  LeaveAsIs,  // as the last evaluated moment left it
  Active,
  Inactive,
  Revert,  // as it was when playback started
};

// A parameter change that happens once, when the playhead reaches its time.
struct TimelineParameterKey {
  enum class Kind { Bool, Int, Trigger };
  float time = 0;
  std::string parameter;
  Kind kind = Kind::Bool;
  bool boolValue = false;
  int intValue = 0;
};

// A float parameter driven continuously from its keys (linear between keys,
// held before the first and after the last).
struct TimelineFloatParameter {
  std::string parameter;
  TimelineCurve<float> curve;
};

// A call made once, when the playhead reaches its time.
struct TimelineSignal {
  float time = 0;
  OperationCall call;
};

struct TimelineTrack {
  enum class Type { Activation, Transform, Animator, Signal, Value };
  Type type = Type::Signal;
  // The bound object: a path below the player's own object ("Panel/Lid"), the
  // player's own object when empty, or a path from a scene root when it starts
  // with "/" ("/Player/Camera").
  std::string target;

  // Activation
  std::vector<TimelineActivationClip> clips;  // sorted, not overlapping
  TimelinePostPlayback postPlayback = TimelinePostPlayback::LeaveAsIs;

  // Transform: local position, rotation and scale, each keyed on its own.
  TimelineEase ease = TimelineEase::Linear;
  TimelineCurve<Vector3> localPosition;
  TimelineCurve<Quaternion> localRotation;
  TimelineCurve<Vector3> localScale;

  // Animator (the Animator on the bound object)
  std::vector<TimelineFloatParameter> floatParameters;
  std::vector<TimelineParameterKey> parameterKeys;  // sorted by time

  // Signal and Value: `component` names the registered component type that
  // receives the calls; when empty, every component of the bound object that
  // has the operation receives them.
  std::string component;
  std::vector<TimelineSignal> signals;  // sorted by time

  // Value: a keyed number handed to a named operation taking a float on every
  // evaluation (an image's alpha, a light's intensity), eased like transforms.
  std::string operation;
  TimelineCurve<float> values;
};

struct TimelineAsset {
  std::string name;  // file name without folder and extension
  float duration = 0;
  std::vector<TimelineTrack> tracks;
};

// Scene fields of type std::shared_ptr<TimelineAsset> take a path under data/
// ("timelines/pause_open.json").
template <>
struct AssetLoader<TimelineAsset> {
  static Result<std::shared_ptr<TimelineAsset>> Load(const std::filesystem::path& file);
};

}  // namespace engine
