#pragma once

#include <optional>

#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "game/framework/save_data.h"
#include "game/framework/save_hooks.h"
#include "game/framework/singletone.h"

namespace game {

class FirstPersonController_My;
class LadderHelper;

// The player body: drives the body's animation from the joystick (on the
// ground the animation's root motion is what moves the player), decides
// whether the player stands on the ground, jumps, crouches and stands up,
// keeps the stamina, restores a saved pose and plays the caught sequence.
class FPSAnimatorController : public Singletone<FPSAnimatorController> {
 public:
  engine::Ref<engine::Transform> playerTransform;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::CharacterController> _characterController;
  engine::Ref<FirstPersonController_My> firstPersonController;
  engine::Ref<engine::CapsuleCollider> capsuleCollider;
  float jumpForwardSpeed = 2.5f;
  float m_GroundCheckDistance = 0.5f;
  float baseGroundCheckDistance = 0.5f;
  bool isGrounded = false, crouch = false, jump = false, catchUp = false, climbing = false,
       jumpStart = false, sitStandInProcess = false, controlDisabled = false;
  engine::Vector3 _moveDir;
  float controllerLerpCoef = 1;
  float playerStamina = 100;
  engine::AnimationCurve staminaUsageCoefCurve;
  float cam_horizontal_prev = 0;
  engine::Vector2 prevMoveDirection;
  int prevFrame = 0;
  int afterJumpFramesOffset = 0;
  bool InTopLadderTrigger = false, InBottomLadderTrigger = false;
  engine::RoutineHandle climbingCor;

  static inline engine::Event<> E_Grounded;
  static inline engine::Event<> E_XYNot0_True;
  static inline engine::Event<> E_XYNot0_False;

  bool IsGrounded() const { return isGrounded; }
  // Landing rule: true after at least one whole frame in the air raises E_Grounded.
  void IsGrounded(bool value);
  bool Crouch() const { return crouch; }
  bool Climbing() const { return climbing; }
  bool GetCatchUp() const { return catchUp; }
  FirstPersonController_My* GetFirstPersonController() const;
  engine::GameObject* PlayerObject() const { return &gameObject(); }
  engine::Vector3 MoveDir() const { return _moveDir; }
  void MoveDir(engine::Vector3 value) { _moveDir = value; }
  int AfterJumpFramesOffset() const { return afterJumpFramesOffset; }
  void SetControlDisabled(bool value);
  engine::Animator* GetPlayerAnimator() const { return _animator.get(); }

  void SetJump();
  void SetCrouch();
  void RestoreStamina(int value);
  void LoadPlayer(const std::optional<PlayerSaveData>& data);
  void CatchUp(engine::Transform* targetTransform);
  // The ladder climb: the body walks itself onto the ladder, the climbing
  // animation carries it, and it steps off at either end (fps_climbing.cpp).
  void StartClimbing(LadderHelper* ladder);
  void StopClimbing();

  void AwakeInit() override;
  void ResetStaticFields() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

  // The reach of the ground ray below the capsule's centre line this frame.
  float GroundCheckReach() const;

 private:
  void OnLanded();
  void GroundCheck();
  void DrainStamina(float inputLength);
  void SetMovementValues(engine::Vector2 input, float h, float v);
  engine::Routine JumpStartCor();
  engine::Routine SitStandCor();
  engine::Routine LoadPlayerCor(PlayerSaveData data);
  engine::Routine CatchUpCor(engine::Ref<engine::Transform> target);
  engine::Routine ClimbingCor(engine::Ref<LadderHelper> ladder);
  engine::Routine ClimbingOffPulseCor();
  // Pushes the joystick's value past this to step off at an end of the ladder.
  static constexpr float kDismountThreshold = 0.1f;

  engine::RoutineHandle sitStandCor_;
  SaveHooksLease saveHooks_;
};

}  // namespace game
