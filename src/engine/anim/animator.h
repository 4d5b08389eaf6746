#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_playback.h"
#include "engine/anim/animator_state_info.h"
#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// The inverse-kinematics goals a body can be given.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// Which clock drives an Animator.
enum class AnimatorUpdateMode {
  Normal,        // game time: stands still at time scale 0
  UnscaledTime,  // real frame time: interface animations that run while the game is paused
};

// Plays an animator controller on its object. The game drives it only through
// parameter names and state names. Each frame (see AnimationService) the state
// machine advances, animation events call the named operations of the
// object's components, root motion moves the object (through its character
// controller when it has one), and the object's components are asked for
// inverse-kinematics goals in OnAnimatorIK, which are kept for drawing.
//
// A parameter name that the controller does not have is reported once in the
// debug log and otherwise ignored, as is any use without a controller.
class Animator : public Component {
 public:
  Animator() = default;
  Animator(const Animator& other);
  ~Animator() override;

  // The controller to play (scene field "controller"). Assigning another one
  // restarts playback from its defaults on next use.
  std::shared_ptr<AnimatorController> controller;
  // Whether root motion moves the object; when off, the motion is still
  // measured (deltaPosition) but not applied.
  bool applyRootMotion = false;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;  // scales the whole state machine's time (not negative)
  // When off (the default), disabling the Animator resets its parameters and
  // states, so that re-enabling starts from the controller's defaults.
  bool keepAnimatorStateOnDisable = false;

  // ---- parameters ----
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // The same two as named operations for data (editor-wired events).
  void SetTriggerOperation(const std::string& name) { SetTrigger(name); }
  void ResetTriggerOperation(const std::string& name) { ResetTrigger(name); }
  // Whether the controller has a parameter of this name (never logs).
  bool HasParameter(std::string_view name);

  // ---- states ----
  int layerCount();
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex);
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex);
  bool IsInTransition(int layerIndex);
  // Jumps to a state at once. With layer -1, the first layer that has it.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
  // Back to the controller's defaults: parameters, states and times.
  void Rebind();

  // ---- root motion of the last frame (world space) ----
  Vector3 deltaPosition() const { return deltaPosition_; }
  Quaternion deltaRotation() const { return deltaRotation_; }

  // ---- inverse kinematics: set during OnAnimatorIK, read when drawing ----
  // Weights go back to 0 before each frame's goals are asked for, so a
  // component that stops setting a goal lets the animation have the limb back.
  void SetLookAtPosition(Vector3 position) { lookAtPosition_ = position; }
  void SetLookAtWeight(float weight) { lookAtWeight_ = Clamp01(weight); }
  Vector3 lookAtPosition() const { return lookAtPosition_; }
  float lookAtWeight() const { return lookAtWeight_; }
  void SetIKPosition(AvatarIKGoal goal, Vector3 position) { Goal(goal).position = position; }
  void SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).positionWeight = Clamp01(weight);
  }
  void SetIKRotation(AvatarIKGoal goal, Quaternion rotation) { Goal(goal).rotation = rotation; }
  void SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).rotationWeight = Clamp01(weight);
  }
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }

  // Direct access for the animation service and tests.
  AnimatorPlayback& playback();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationService;

  struct IKGoal {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0, rotationWeight = 0;
  };
  static float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
  IKGoal& Goal(AvatarIKGoal g) { return ik_[static_cast<int>(g)]; }
  const IKGoal& Goal(AvatarIKGoal g) const { return ik_[static_cast<int>(g)]; }

  // The parameter's index, or -1 after reporting that it is missing.
  int Parameter(std::string_view name, const char* operation);
  void Report(const std::string& text);

  // Frame work, called by AnimationService.
  void StepStateMachine(float gameDelta, float unscaledDelta);
  void FireEvents();
  void ApplyRootMotion();
  void AskForIK();

  AnimatorPlayback playback_;
  AnimatorStepResult step_;
  float frameDelta_ = 0;  // the frame's duration on this animator's clock
  Vector3 deltaPosition_;
  Quaternion deltaRotation_;
  Vector3 lookAtPosition_;
  float lookAtWeight_ = 0;
  IKGoal ik_[4];
  std::vector<std::string> reported_;  // messages already logged once
  int serviceIndex_ = -1;
};

}  // namespace engine
