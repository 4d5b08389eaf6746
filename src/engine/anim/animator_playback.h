#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_state_info.h"
#include "engine/math/vector3.h"

namespace engine {

// What one step of playback produced, for the Animator to act on after the
// whole step (so that no game code runs in the middle of the state machine).
struct AnimatorStepResult {
  // Animation events whose time was reached, in the order they were reached.
  // The pointers refer into the controller, which outlives the step.
  std::vector<const OperationCall*> events;
  Vector3 deltaPosition;  // root motion of this step, in the body's own space (metres)
  float deltaYaw = 0;     // root motion turn of this step (degrees about up)

  void Clear() {
    events.clear();
    deltaPosition = Vector3::zero();
    deltaYaw = 0;
  }
};

// The per-object state of an animator controller: parameter values and, per
// layer, the current state, its time and any cross-fade in progress. Plain
// data with no engine object behind it, so it can be stepped in tests and
// benchmarks directly; the Animator component owns one.
class AnimatorPlayback {
 public:
  AnimatorPlayback() = default;
  explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

  // Parameters back to their defaults, every layer back to its default state
  // at time 0 (its enter behaviours run).
  void Reset();
  const AnimatorController* controller() const { return controller_.get(); }
  const std::shared_ptr<const AnimatorController>& sharedController() const { return controller_; }

  // Parameters by index (AnimatorController::FindParameter). The setters
  // refuse (return false) an index out of range or a parameter of another
  // type, and leave the value alone.
  bool SetFloat(int parameter, float value);
  bool SetInteger(int parameter, int value);
  bool SetBool(int parameter, bool value);
  bool SetTrigger(int parameter);
  bool ResetTrigger(int parameter);
  float GetFloat(int parameter) const;  // 0 when out of range or not a float
  int GetInteger(int parameter) const;
  bool GetBool(int parameter) const;  // a trigger reads as set or not

  // Moves every layer on by `deltaTime` seconds: times advance, events are
  // collected, cross-fades progress, then each layer takes at most one
  // transition. `out` is cleared first.
  void Step(float deltaTime, AnimatorStepResult& out);

  // Jumps a layer to a state at once (behaviours run, no cross-fade).
  void Play(int layer, int state, float normalizedTime = 0);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  // Empty info for a layer out of range.
  AnimatorStateInfo CurrentStateInfo(int layer) const;
  AnimatorStateInfo NextStateInfo(int layer) const;  // empty unless cross-fading
  bool IsInTransition(int layer) const;
  int currentState(int layer) const;  // -1 for a layer out of range

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Layer {
    int state = 0;
    float time = 0;     // normalised time in `state`
    bool fresh = true;  // no step yet since entering: events at the start time count
    int next = -1;      // destination of the cross-fade in progress, or -1
    float nextTime = 0;
    bool nextFresh = true;
    float fadeElapsed = 0, fadeDuration = 0;
  };

  void StepLayer(int index, float dt, AnimatorStepResult& out);
  bool Eligible(const AnimatorTransition& t, float prev, float cur, bool fresh, bool loop) const;
  void TakeTransition(int layerIndex, const AnimatorTransition& t);
  void Enter(const AnimatorState& s);
  void Exit(const AnimatorState& s);
  Vector3 Velocity(const AnimatorState& s) const;
  float TurnRate(const AnimatorState& s) const;
  AnimatorStateInfo Info(int layer, int state, float time) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<Layer> layers_;
};

}  // namespace engine
