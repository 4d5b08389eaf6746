/*
 * Turns the joystick and the ground contact into animator parameters, and switches the player
 * between root motion on the ground and FirstPersonController_My in the air. Update runs the
 * ground check first, because the stamina drain and the choice of animation depend on isGrounded,
 * then blends the movement. LateUpdate ends the one-frame jump flag and notes the last grounded
 * frame, from which IsGrounded tells a real landing from a flicker. Jump and crouch arrive as HUD
 * events, act at once and leave a routine to end their transitional flags. Climbing bypasses
 * nearly all of Update.
 */
#include "game/player/fps_animator_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "game/ai/ai_data_about_player.h"
#include "game/framework/save_hooks.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/player/body_blend.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/player_hooks.h"
#include "game/player/stamina_meter_monitor.h"

namespace game {

ENGINE_REGISTER_COMPONENT(FPSAnimatorController, "FPSAnimatorController") {
  t.Field("jumpForwardSpeed", &FPSAnimatorController::jumpForwardSpeed)
      .Field("m_GroundCheckDistance", &FPSAnimatorController::m_GroundCheckDistance)
      .Field("controllerLerpCoef", &FPSAnimatorController::controllerLerpCoef)
      .Field("playerStamina", &FPSAnimatorController::playerStamina)
      .Field("staminaUsageCoefCurve", &FPSAnimatorController::staminaUsageCoefCurve)
      .Op("SetJump", &FPSAnimatorController::SetJump)
      .Op("SetCrouch", &FPSAnimatorController::SetCrouch)
      .Op("RestoreStamina", &FPSAnimatorController::RestoreStamina);
}

namespace {

// A layer index, not a mask: SetCrouch shifts it to 1 << 8 = 256 and takes that bit out of its
// ceiling ray.
constexpr int kPlayerLayer = 8;

}  // namespace

void FPSAnimatorController::AwakeInit() {
  playerTransform = &transform();
  // The save service sits below the player and reaches it through its hooks.
  SaveHooks hooks;
  // Both hooks capture this, so they are valid only while the component lives; the lease is kept
  // in a member for that reason.
  hooks.playerTransform = [this]() -> engine::Transform* { return playerTransform.get(); };
  hooks.restorePlayer = [this](const std::optional<PlayerSaveData>& record) { LoadPlayer(record); };
  saveHooks_ = SaveHooks::Install(std::move(hooks));
  // The enemies' shared knowledge keeps its own copy of the player's transform.
  AIDataAboutPlayer::playerTransform = &transform();
}

void FPSAnimatorController::ResetStaticFields() {
  E_Grounded.Clear();
  E_XYNot0_True.Clear();
  E_XYNot0_False.Clear();
}

FirstPersonController_My* FPSAnimatorController::GetFirstPersonController() const {
  return firstPersonController.get();
}

void FPSAnimatorController::Start() {
  _animator = GetComponent<engine::Animator>();
  _characterController = GetComponent<engine::CharacterController>();
  firstPersonController = GetComponent<FirstPersonController_My>();
  capsuleCollider = GetComponent<engine::CapsuleCollider>();
  // Keeps the configured reach, since a jump shortens m_GroundCheckDistance and GroundCheck needs
  // the value to put back.
  baseGroundCheckDistance = m_GroundCheckDistance;
  if (!_animator) engine::Debug::Log("FPSAnimatorController: no Animator on the player");
  if (!_characterController)
    engine::Debug::Log("FPSAnimatorController: no CharacterController on the player");
}

// The HUD's buttons reach the body through CanvasUIController's events.
void FPSAnimatorController::OnEnable() {
  E_Grounded.Subscribe(this, &FPSAnimatorController::OnLanded);
  CanvasUIController::e_SitDownButtonClick.Subscribe(this, &FPSAnimatorController::SetCrouch);
  CanvasUIController::e_StandUpButtonClick.Subscribe(this, &FPSAnimatorController::SetCrouch);
  CanvasUIController::e_JumpButtonClick.Subscribe(this, &FPSAnimatorController::SetJump);
}

void FPSAnimatorController::OnDisable() {
  E_Grounded.Unsubscribe(this, &FPSAnimatorController::OnLanded);
  CanvasUIController::e_SitDownButtonClick.Unsubscribe(this, &FPSAnimatorController::SetCrouch);
  CanvasUIController::e_StandUpButtonClick.Unsubscribe(this, &FPSAnimatorController::SetCrouch);
  CanvasUIController::e_JumpButtonClick.Unsubscribe(this, &FPSAnimatorController::SetJump);
}

void FPSAnimatorController::OnLanded() {
  // An absolute frame number, not a duration: landing on frame 1000 stores 1030.
  afterJumpFramesOffset = engine::Time::frameCount() + 30;
}

void FPSAnimatorController::IsGrounded(bool value) {
  // prevFrame is the last frame that ended on the ground. With 100 stored, contact regained in
  // frame 101 is silent, while in frame 102 it counts as a landing. The event goes out before the
  // flag changes, so handlers still read isGrounded as false.
  if (value && !isGrounded && prevFrame + 1 < engine::Time::frameCount()) E_Grounded.Raise();
  isGrounded = value;
  FirstPersonController_My* fpc = firstPersonController.get();
  if (!fpc) return;
  if (isGrounded) {
    fpc->WalkSpeed(0);
  } else {
    fpc->WalkSpeed(jumpForwardSpeed);
    fpc->NotGrounded();
  }
}

void FPSAnimatorController::SetControlDisabled(bool value) {
  controlDisabled = value;
  if (const auto& blocker = PlayerHooks::Get().showControlBlocker) blocker(value);
}

float FPSAnimatorController::GroundCheckReach() const {
  float reach = m_GroundCheckDistance;
  // The extra 0.2 applies only to a body already on the ground, so it helps a crouched player keep
  // contact but cannot bring a landing forward.
  if (crouch && isGrounded && !jumpStart) reach += 0.2f;
  return reach;
}

void FPSAnimatorController::GroundCheck() {
  if (!_characterController) return;
  float halfHeight = _characterController->height / 2;
  engine::Vector3 origin = transform().position() + engine::Vector3::up() * halfHeight;
  bool rootMotion;
  // The ray starts half a height up and ends the reach below the transform's position: height 1.8
  // and reach 0.5 give a start at 0.9 and a length of 1.4. Starting inside the body keeps it from
  // beginning under the floor.
  if (engine::Physics::Raycast(origin, engine::Vector3::down(), GroundCheckReach() + halfHeight)) {
    // Just after take-off the ray still hits the floor being left, so jumpStart keeps that hit
    // from counting as a landing and keeps the short reach.
    IsGrounded(!jumpStart);
    if (!jumpStart) m_GroundCheckDistance = baseGroundCheckDistance;
    rootMotion = true;
  } else {
    // A miss means the body has cleared the floor and the take-off is over. The controller's own
    // contact still counts, as on a ledge where the centre ray passes the edge.
    jumpStart = false;
    bool ccGrounded = _characterController->isGrounded();
    IsGrounded(ccGrounded);
    rootMotion = ccGrounded;
    if (ccGrounded) m_GroundCheckDistance = baseGroundCheckDistance;
  }
  // With the character collider off (the caught sequence, a restore) the
  // animation would move the bare transform, through the floor.
  if (_animator) _animator->applyRootMotion = rootMotion && _characterController->enabled();
}

void FPSAnimatorController::DrainStamina(float inputLength) {
  if (isGrounded)
    playerStamina -= engine::Time::deltaTime() *
                     staminaUsageCoefCurve.Evaluate(crouch ? inputLength * 0.25f : inputLength);
  playerStamina = std::clamp(playerStamina, 0.0f, 100.0f);
  if (StaminaMeterMonitor* meter = StaminaMeterMonitor::Instance())
    meter->StaminaValue(playerStamina);
}

void FPSAnimatorController::RestoreStamina(int value) {
  // The clamp discards any excess: 90 plus 25 gives 100. The meter shows it at the next
  // DrainStamina.
  playerStamina = std::clamp(playerStamina + static_cast<float>(value), 0.0f, 100.0f);
}

void FPSAnimatorController::Update() {
  engine::Animator* animator = _animator.get();
  if (climbing) {
    if (animator) animator->SetFloat("yAxis", engine::Input::GetAxis("Vertical"));
    // No ground check runs on a ladder, so isGrounded keeps its value from before the climb.
    return;
  }
  GroundCheck();
  if (isGrounded) {
    if (animator) animator->SetBool("OnTheGround", true);
    // The controller can still report contact in the frame of the jump; this keeps the body
    // airborne until LateUpdate clears the flag.
    if (jump) IsGrounded(false);
  } else if (animator) {
    animator->SetBool("OnTheGround", false);
    animator->SetFloat("Jump", _moveDir.y);
  }
  float h = engine::Input::GetAxis("Horizontal");
  float v = engine::Input::GetAxis("Vertical");
  // Disabled control reads as a released stick, so the body runs down to rest instead of freezing
  // in mid-stride.
  engine::Vector2 input = controlDisabled ? engine::Vector2() : engine::Vector2(h, v);
  DrainStamina(input.magnitude());
  SetMovementValues(input, h, v);
}

void FPSAnimatorController::SetMovementValues(engine::Vector2 input, float h, float v) {
  float dt = engine::Time::deltaTime();
  engine::Vector2 d, angleOf;
  // On release the stick has no direction left, so the angle comes from the decaying blend itself.
  // Otherwise the length eases toward the stick while the angle follows it at once; with a
  // coefficient of 1 and dt of 0.02, a full push from rest gives 0.02 in the first frame.
  if (input.magnitude() < 0.01f && prevMoveDirection.magnitude() > 0.01f) {
    d = body_blend::RunDown(prevMoveDirection, dt);
    angleOf = d;
  } else {
    float t = std::clamp(dt * controllerLerpCoef, 0.0f, 1.0f);
    d = prevMoveDirection + (input - prevMoveDirection) * t;
    angleOf = engine::Vector2(h, v);
  }
  engine::Vector2 axes = body_blend::SquareBlend(angleOf, d.magnitude());
  // Scales what the animator gets but not d, so exhaustion does not build up in the next frame's
  // blend.
  if (playerStamina < 1) axes = axes * 0.75f;

  engine::Animator* animator = _animator.get();
  if (animator) {
    animator->SetFloat("xAxis", axes.x);
    animator->SetFloat("yAxis", axes.y);
    int width = std::max(1, engine::Screen::width());
    // Look input per second as a share of the screen width: 10 over 0.02 s on 1000 pixels gives
    // 0.5. A zero dt yields 0 instead of a division by zero.
    float turn =
        dt > 0 ? engine::Input::GetAxis("m_Horizontal") / (dt * static_cast<float>(width)) : 0;
    turn = std::clamp(turn, -1.0f, 1.0f);
    float rot = body_blend::RotAxis(animator->GetFloat("rotAxis"), turn, cam_horizontal_prev, dt);
    animator->SetFloat("rotAxis", rot);
  }
  bool atRest = std::abs(d.x) < 0.01f && std::abs(d.y) < 0.01f;
  if (animator) animator->SetBool("XYNot_0", !atRest);
  // One of the two events goes out on every call, not just on a change, so handlers must bear
  // repeats. Sitting down or standing up counts as movement here, though XYNot_0 stays false.
  if (atRest && !sitStandInProcess)
    E_XYNot0_False.Raise();
  else
    E_XYNot0_True.Raise();
  prevMoveDirection = d;
}

void FPSAnimatorController::LateUpdate() {
  jump = false;
  if (!isGrounded) return;
  if (_animator && _characterController) {
    // Normalizing reduces the velocity to about 1 when moving and 0 when still, whatever the
    // speed.
    float moving = _characterController->velocity().normalized().magnitude();
    float nt = _animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    _animator->SetFloat("JumpLeg", body_blend::JumpLeg(nt, moving));
  }
  // Reached only on the ground, so in the air the value stays at the last grounded frame, as the
  // landing rule needs.
  prevFrame = engine::Time::frameCount();
}

void FPSAnimatorController::SetJump() {
  if (climbing || controlDisabled || !_characterController || !_characterController->isGrounded())
    return;
  jumpStart = true;
  jump = true;
  if (_animator) _animator->applyRootMotion = false;
  IsGrounded(false);
  // With this short reach the ray loses the floor soon after take-off; GroundCheck restores the
  // base reach on landing.
  m_GroundCheckDistance = 0.1f;
  if (FirstPersonController_My* fpc = firstPersonController.get()) fpc->JumpFromBtn(true);
  StartRoutine(JumpStartCor());
}

engine::Routine FPSAnimatorController::JumpStartCor() {
  // The controller may still report the floor right after the jump, which would end the loop below
  // at once. The routine also ends jumpStart when the ray never misses, as in a jump stopped by a
  // low ceiling.
  for (int i = 0; i < 3; ++i) co_await engine::Wait::EndOfFrame();
  while (_characterController && !_characterController->isGrounded())
    co_await engine::Wait::NextFrame();
  jumpStart = false;
}

void FPSAnimatorController::SetCrouch() {
  if (climbing || !_characterController) return;
  engine::CharacterController& cc = *_characterController;
  // Only standing up needs headroom. The height is the crouched one here, so twice 0.9 checks the
  // full 1.8 of the standing body.
  if (crouch &&
      engine::Physics::Raycast(transform().position(), engine::Vector3::up(), 2 * cc.height,
                               engine::Physics::kAllLayers & ~(1 << kPlayerLayer),
                               engine::QueryTriggerInteraction::Ignore))
    return;  // something solid overhead: stay crouched (trigger volumes are not a ceiling)
  cc.height = crouch ? cc.height * 2 : cc.height * 0.5f;
  cc.radius = 0.48f;
  // A centre at half the height keeps the capsule's bottom at the transform's position, so the
  // feet stay put when the height changes.
  cc.center = engine::Vector3(cc.center.x, cc.height / 2, cc.center.z);
  crouch = !crouch;
  if (_animator) _animator->SetBool("Crouch", crouch);
  // Without this, an earlier routine would clear sitStandInProcess in the middle of the new
  // transition.
  if (sitStandCor_) StopRoutine(sitStandCor_);
  sitStandCor_ = StartRoutine(SitStandCor());
}

engine::Routine FPSAnimatorController::SitStandCor() {
  sitStandInProcess = true;
  // Counted in frames, so the time depends on the frame rate: 1.5 seconds at 60 frames a second.
  for (int i = 0; i < 90; ++i) co_await engine::Wait::NextFrame();
  sitStandInProcess = false;
  // Empties the handle so the next SetCrouch does not try to stop a finished routine.
  sitStandCor_ = {};
}

}  // namespace game
