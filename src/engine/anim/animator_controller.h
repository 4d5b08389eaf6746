#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/operation_call.h"
#include "engine/data/assets.h"
#include "engine/math/vector3.h"

namespace engine {

// An animator controller: the authored state machine an Animator plays. The
// game has no artist animations, so a state is only a named span of time with
// a length, the transitions that leave it, the motion it applies to the body
// and the operations it calls. The asset is immutable once loaded and shared by
// every Animator that plays it; per-object state lives in AnimatorPlayback.
//
// All references inside the asset (parameters, states) are resolved to indices
// by the loader, so playback never looks a name up.

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;    // Float
  int defaultInt = 0;        // Int
  bool defaultBool = false;  // Bool; a Trigger always starts reset
};

// One test on a parameter. A transition fires only when all its conditions hold.
struct AnimatorCondition {
  enum class Mode {
    If,        // bool is true, or trigger is set
    IfNot,     // bool is false
    Greater,   // float or int > threshold
    Less,      // float or int < threshold
    Equals,    // int == threshold
    NotEqual,  // int != threshold
  };
  int parameter = -1;  // index into AnimatorController::parameters
  Mode mode = Mode::If;
  float threshold = 0;  // compared as an int for Int parameters
};

struct AnimatorTransition {
  int destination = -1;  // state index in the same layer
  std::vector<AnimatorCondition> conditions;
  // With an exit time the transition is only considered at the moment the
  // source state's normalised time reaches exitTime (and, on a looping state,
  // exitTime + 1, + 2, ...); a non-looping state that has passed it stays
  // eligible, since it holds its last moment.
  bool hasExitTime = false;
  float exitTime = 1;
  // 0 switches at once; more is a cross-fade of that many seconds, during which
  // the source stays the current state and the destination is the next state.
  float duration = 0;
  float offset = 0;  // normalised time at which the destination starts
  // Only for any-state transitions: whether it may restart the state it leads
  // to. Off by default, so a held bool does not restart a state every frame.
  bool canTransitionToSelf = false;
};

// The common state behaviours: set a bool parameter when the state is entered
// (at the start of the transition into it) or left (at the end of the
// transition out of it). The eyelid states use it to clear their own request.
struct StateBehaviour {
  enum class When { Enter, Exit };
  When when = When::Enter;
  int parameter = -1;  // a Bool parameter
  bool value = false;
};

// An operation called when the state's normalised time reaches `time` (0..1),
// once per loop on a looping state.
struct AnimationEvent {
  float time = 0;
  OperationCall call;
};

// Root motion of a state as a simple model instead of a baked curve: the body
// moves at a velocity (in its own space, metres per second) and turns at a rate
// (degrees per second about its up axis), each a sum of terms. A term is
// `scale` times a float parameter, or `scale` alone when it names none.
struct RootMotionTerm {
  int parameter = -1;  // Float parameter, or -1 for a constant term
  float scale = 1;
  Vector3 direction = Vector3::forward();  // velocity terms only; local space
};

struct RootMotionModel {
  std::vector<RootMotionTerm> velocity;
  std::vector<RootMotionTerm> turn;
  bool empty() const { return velocity.empty() && turn.empty(); }
};

// The loader's bounds on a state's timing. A looping state of a nanosecond, or one
// played 1e30 times too fast, would loop beyond counting within one frame; nothing an
// author means needs a state shorter than a millisecond or a thousandfold speed.
inline constexpr float kMinStateLength = 0.001f;  // seconds
inline constexpr float kMaxStateSpeed = 1000.0f;

struct AnimatorState {
  std::string name;
  uint64_t nameHash = 0;      // AnimatorNameHash(name)
  uint64_t fullPathHash = 0;  // AnimatorNameHash("<layer name>.<name>")
  float length = 1;           // seconds at speed 1; kMinStateLength or more
  bool loop = false;
  float speed = 1;  // 0..kMaxStateSpeed; scales time and root motion
  RootMotionModel rootMotion;
  std::vector<AnimatorTransition> transitions;
  std::vector<StateBehaviour> behaviours;
  std::vector<AnimationEvent> events;  // sorted by time
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;  // scales the layer's root motion
  // Whether the Animator asks for inverse-kinematics goals for this layer.
  // By default only the first layer does.
  bool ikPass = false;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // checked before the state's own
};

struct AnimatorController {
  std::string name;  // file name without folder and extension
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  bool hasRootMotion = false;  // some state has a root motion model (BuildIndex sets it)

  // -1 when absent.
  int FindParameter(std::string_view parameterName) const;
  int FindState(int layer, std::string_view stateName) const;

  // Fills the name indices; the loader calls it once the lists are complete.
  void BuildIndex();

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> parameterIndex_;
};

// The hash that state names are compared by (64-bit FNV-1a): a state info can
// answer IsName without keeping the controller alive.
uint64_t AnimatorNameHash(std::string_view name);

// Scene fields of type std::shared_ptr<AnimatorController> take a path under
// data/ ("animators/eyelids.json").
template <>
struct AssetLoader<AnimatorController> {
  static Result<std::shared_ptr<AnimatorController>> Load(const std::filesystem::path& file);
};

}  // namespace engine
