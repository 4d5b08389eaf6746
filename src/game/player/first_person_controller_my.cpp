/*
 * Moves the player and keeps camera, sounds, noise reports and navigation data in step with that
 * movement. Update handles what follows the frame: looking, the camera bone, landing detection and
 * the nearest navigation point. FixedUpdate turns the input into m_MoveDir, applies gravity or a
 * requested jump, moves the controller and then places the camera. The two share m_MoveDir and
 * m_Jumping, while JumpFromBtn passes its request on through m_Jump. The step operations play a
 * clip through PlayStep, which also reports the noise, and canPlayNextStep limits how often they
 * sound.
 */
#include "game/player/first_person_controller_my.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/nav/navigation.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_data_about_player.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/noise_meter_monitor.h"
#include "game/player/player_hooks.h"

namespace game {

ENGINE_REGISTER_COMPONENT(FirstPersonController_My, "FirstPersonController_My") {
  t.Field("m_IsWalking", &FirstPersonController_My::m_IsWalking)
      .Field("m_WalkSpeed", &FirstPersonController_My::m_WalkSpeed)
      .Field("m_RunSpeed", &FirstPersonController_My::m_RunSpeed)
      .Field("m_JumpSpeed", &FirstPersonController_My::m_JumpSpeed)
      .Field("m_StickToGroundForce", &FirstPersonController_My::m_StickToGroundForce)
      .Field("m_GravityMultiplier", &FirstPersonController_My::m_GravityMultiplier)
      .Field("m_MouseLook", &FirstPersonController_My::m_MouseLook)
      .Field("m_UseHeadBob", &FirstPersonController_My::m_UseHeadBob)
      .Field("m_FootstepSounds", &FirstPersonController_My::m_FootstepSounds)
      .Field("m_CrouchStepsSound", &FirstPersonController_My::m_CrouchStepsSound)
      .Field("m_JumpSound", &FirstPersonController_My::m_JumpSound)
      .Field("m_LandSound", &FirstPersonController_My::m_LandSound)
      .Field("m_cameraParentBone", &FirstPersonController_My::m_cameraParentBone)
      .Field("cameraParentOffset", &FirstPersonController_My::cameraParentOffset)
      .Op("CanPlayNextStep", &FirstPersonController_My::CanPlayNextStep)
      .Op("Step_1", &FirstPersonController_My::Step_1)
      .Op("Step_2", &FirstPersonController_My::Step_2)
      .Op("Step_3", &FirstPersonController_My::Step_3)
      .Op("Step_Crouch", &FirstPersonController_My::Step_Crouch)
      .Op("Step_Turn_Crouch", &FirstPersonController_My::Step_Turn_Crouch);
}

using engine::Vector3;

namespace {

FPSAnimatorController* Body() {
  return FPSAnimatorController::Instance();
}

bool BodyGrounded() {
  // Without a body the player counts as airborne, so no footsteps sound and no navigation point is
  // published.
  FPSAnimatorController* body = Body();
  return body && body->IsGrounded();
}

}  // namespace

float FirstPersonController_My::WalkingStepVolume(float deflection) {
  // The lower limit keeps a step audible at 0.1 when the stick is at rest.
  return std::clamp(deflection, 0.1f, 1.0f);
}

float FirstPersonController_My::CrouchingStepVolume(float deflection) {
  // A tenth of the deflection, within limits: 0.5 gives 0.05, while 0.1 would give 0.01 and is
  // raised to 0.02.
  return std::clamp(deflection / 10.0f, 0.02f, 0.1f);
}

void FirstPersonController_My::Start() {
  m_CharacterController = GetComponent<engine::CharacterController>();
  m_AudioSource = GetComponent<engine::AudioSource>();
  m_Camera = GetComponentInChildren<engine::Camera>();
  if (!m_Camera) m_Camera = engine::Camera::main();
  if (engine::Transform* cam = CameraTransform()) {
    // The authored position is kept because FollowCamera adds its z to the bone's position.
    m_OriginalCameraPosition = cam->localPosition();
    m_MouseLook.Init(transform(), *cam);
  }
  m_Jumping = false;
  canPlayNextStep = true;
  obstacle = nullptr;
  if (engine::Transform* helper = transform().Find("AgentHelper"))
    obstacle = helper->gameObject().GetComponent<engine::NavMeshAgent>();
  if (!obstacle)
    engine::Debug::Log("FirstPersonController_My: \"AgentHelper\" with a NavMeshAgent not found");
  // The camera comes on a moment later, once the body has its first pose.
  if (m_Camera) {
    m_Camera->enabled(false);
    // The callback holds its own reference and tests it, since the camera may be gone by the time
    // it runs.
    engine::Ref<engine::Camera> cam = m_Camera;
    Invoke(
        [cam] {
          if (cam) cam->enabled(true);
        },
        0.1f);
  }
}

// A pursuit takes the player's navigation obstacle away, so the pursuers can reach the body.
void FirstPersonController_My::OnEnable() {
  AIDataAboutPlayer::e_pursuitStarted.Subscribe(this, &FirstPersonController_My::OnPursuitStarted);
  AIDataAboutPlayer::e_pursuitFinished.Subscribe(this,
                                                 &FirstPersonController_My::OnPursuitFinished);
  // Landing has two handlers, one for the sound and one for the obstacle. Each subscription made
  // here needs its counterpart in OnDisable, or a disabled controller would still be called.
  FPSAnimatorController::E_Grounded.Subscribe(this, &FirstPersonController_My::PlayLandingSound);
  FPSAnimatorController::E_Grounded.Subscribe(this, &FirstPersonController_My::Grounded);
  FPSAnimatorController::E_XYNot0_True.Subscribe(this, &FirstPersonController_My::HeadBobOn);
  FPSAnimatorController::E_XYNot0_False.Subscribe(this, &FirstPersonController_My::HeadBobOff);
}

void FirstPersonController_My::OnDisable() {
  AIDataAboutPlayer::e_pursuitStarted.Unsubscribe(this,
                                                  &FirstPersonController_My::OnPursuitStarted);
  AIDataAboutPlayer::e_pursuitFinished.Unsubscribe(this,
                                                   &FirstPersonController_My::OnPursuitFinished);
  FPSAnimatorController::E_Grounded.Unsubscribe(this, &FirstPersonController_My::PlayLandingSound);
  FPSAnimatorController::E_Grounded.Unsubscribe(this, &FirstPersonController_My::Grounded);
  FPSAnimatorController::E_XYNot0_True.Unsubscribe(this, &FirstPersonController_My::HeadBobOn);
  FPSAnimatorController::E_XYNot0_False.Unsubscribe(this, &FirstPersonController_My::HeadBobOff);
}

void FirstPersonController_My::OnPursuitStarted() {
  SwitchObstacle(false);
}

void FirstPersonController_My::OnPursuitFinished() {
  FPSAnimatorController* body = Body();
  if (!body || !body->GetCatchUp()) SwitchObstacle(true);
}

void FirstPersonController_My::SwitchObstacle(bool on) {
  if (obstacle) obstacle->enabled(on);
}

engine::Transform* FirstPersonController_My::CameraTransform() const {
  return m_Camera ? &m_Camera->transform() : nullptr;
}

void FirstPersonController_My::JumpFromBtn(bool value) {
  // A request needs ground contact and is ignored while an earlier one is waiting. FixedUpdate
  // consumes it on its next grounded step, so a press between two physics steps is not lost.
  if (m_Jump || !m_CharacterController || !m_CharacterController->isGrounded()) return;
  m_Jump = value;
  SwitchObstacle(false);
}

// Called on the landing event and also on each grounded physics step, so it has to stay cheap and
// harmless to repeat.
void FirstPersonController_My::Grounded() {
  SwitchObstacle(true);
}
void FirstPersonController_My::NotGrounded() {
  SwitchObstacle(false);
}

void FirstPersonController_My::ResetCamera() {
  if (engine::Transform* cam = CameraTransform())
    m_MouseLook.ResetCamPos(transform(), *cam, transform().localRotation());
}

void FirstPersonController_My::CameraLookAt(Vector3 position) {
  if (engine::Transform* cam = CameraTransform()) m_MouseLook.CameraLookAt(*cam, position);
}

void FirstPersonController_My::Update() {
  // Looking comes first because PlaceCameraBone reads the pitch from m_MouseLook.
  RotateView();
  PlaceCameraBone();
  bool grounded = m_CharacterController && m_CharacterController->isGrounded();
  // True only in the first grounded frame after being airborne; the fall speed is dropped and the
  // jump is over.
  if (grounded && !m_PreviouslyGrounded) {
    m_MoveDir.y = 0;
    m_Jumping = false;
  }
  // Walked off an edge: the fall starts from rest, not from the stick-to-ground speed.
  if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0;
  // Updated after both tests above, which compare this frame with the one before.
  m_PreviouslyGrounded = grounded;

  Vector3 position = transform().position();
  if (obstacle) obstacle->transform().position(position);
  if (BodyGrounded()) {
    // The search reaches 0.5 around the player. If it finds nothing, lastClosestPoint keeps the
    // last good position.
    if (auto hit =
            engine::Navigation::SamplePosition(position, 0.5f, engine::Navigation::kAllAreas)) {
      lastClosestPoint = hit->position;
      hasClosestPoint = true;
      if (const auto& publish = PlayerHooks::Get().closestPoint) publish(lastClosestPoint);
    }
  }
}

void FirstPersonController_My::RotateView() {
  if (engine::Transform* cam = CameraTransform()) m_MouseLook.LookRotation(transform(), *cam);
}

void FirstPersonController_My::PlaceCameraBone() {
  if (!m_cameraParentBone) return;
  Vector3 bone = m_cameraParentBone->localPosition();
  FPSAnimatorController* body = Body();
  // Crouching uses no forward offset; otherwise the curve gives the offset for the current pitch.
  bone.z = body && body->Crouch() ? 0 : cameraParentOffset.Evaluate(m_MouseLook.PitchValue());
  m_cameraParentBone->localPosition(bone);
  engine::Transform* cam = CameraTransform();
  // With head bob off, FollowCamera may leave the camera alone, so the new offset is copied here.
  // Only z changes; x and y stay as they are.
  if (!m_UseHeadBob && cam) {
    Vector3 p = cam->localPosition();
    p.z = bone.z;
    cam->localPosition(p);
  }
}

void FirstPersonController_My::FixedUpdate() {
  if (!m_CharacterController) return;
  float horizontal = engine::Input::GetAxis("Horizontal");
  float vertical = engine::Input::GetAxis("Vertical");
  m_Input = engine::Vector2(horizontal, vertical);
  // Taken before the input is shortened, so a full diagonal of (1, 1) gives about 1.41. The step
  // volume functions clamp it when a step sounds.
  stepSoundVolume = m_Input.magnitude();
  float speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
  if (m_Input.sqrMagnitude() > 1) m_Input = m_Input.normalized();

  Vector3 desired = transform().forward() * m_Input.y + transform().right() * m_Input.x;
  const engine::CharacterController& cc = *m_CharacterController;
  Vector3 normal = Vector3::up();
  // The slope under the player comes from a sphere cast downwards that ignores triggers. With no
  // hit the ground is taken as level.
  if (auto hit = engine::Physics::SphereCast(transform().position(), cc.radius, Vector3::down(),
                                             cc.height / 2, engine::Physics::kAllLayers,
                                             engine::QueryTriggerInteraction::Ignore))
    normal = hit->normal;
  // Only the direction survives normalized(), so a stick pushed half way moves as fast as one
  // pushed fully. Walking straight up a 30 degree slope leaves about 0.87 of the speed for the
  // horizontal part.
  desired = Vector3::ProjectOnPlane(desired, normal).normalized();
  m_MoveDir.x = desired.x * speed;
  m_MoveDir.z = desired.z * speed;

  float step = engine::Time::fixedDeltaTime();
  if (cc.isGrounded()) {
    // A steady downward speed keeps the controller in contact with the ground; a jump in the same
    // step overwrites it.
    m_MoveDir.y = -m_StickToGroundForce;
    Grounded();
    if (m_Jump) {
      m_MoveDir.y = m_JumpSpeed;
      PlayJumpSound();
      m_Jump = false;
      m_Jumping = true;
    }
  } else {
    // Gravity times the step is a change of speed, and Move below multiplies by the step again to
    // get a distance. Both factors are needed.
    m_MoveDir += engine::Physics::gravity() * m_GravityMultiplier * step;
    NotGrounded();
  }
  if (FPSAnimatorController* body = Body()) body->MoveDir(m_MoveDir);
  m_CollisionFlags = m_CharacterController->Move(m_MoveDir * step);
  // Comes after Move, so the camera is placed from the player's new position.
  FollowCamera();
}

void FirstPersonController_My::FollowCamera() {
  engine::Transform* cam = CameraTransform();
  if (!cam || !m_cameraParentBone) return;
  FPSAnimatorController* body = Body();
  // With head bob off and the body on the ground the camera is left where it is, which keeps the
  // bone's animation out of the view. After a jump it goes on following until the frame count has
  // passed AfterJumpFramesOffset().
  bool standingStill = !m_UseHeadBob && body && body->IsGrounded() &&
                       engine::Time::frameCount() > body->AfterJumpFramesOffset();
  if (standingStill) return;
  // The bone's world position is converted to the player's local space, which is the space the
  // camera's local position is set in.
  Vector3 local = transform().InverseTransformPoint(m_cameraParentBone->position());
  local.z += m_OriginalCameraPosition.z;
  cam->localPosition(local);
}

void FirstPersonController_My::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  engine::Rigidbody* body = hit.rigidbody();
  // Contact from below alone gives no push, so objects the player merely stands on are left in
  // peace. The test is for equality: ground contact combined with a side contact gets past it.
  if (m_CollisionFlags == engine::CollisionFlags::Below) return;
  if (!body || body->isKinematic || !m_CharacterController) return;
  // The impulse is a tenth of the velocity, so a speed of 5 gives 0.5.
  body->AddForceAtPosition(m_CharacterController->velocity() * 0.1f, hit.point,
                           engine::ForceMode::Impulse);
}

void FirstPersonController_My::PlayJumpSound() {
  if (!m_AudioSource) return;
  // Footsteps leave the shared source at their own low volume. It is reset before playing, and
  // ReportNoise reads it as the loudness.
  m_AudioSource->volume = 1;
  m_AudioSource->clip = m_JumpSound;
  m_AudioSource->Play();
  ReportNoise();
}

void FirstPersonController_My::PlayLandingSound() {
  if (!m_AudioSource) return;
  m_AudioSource->volume = 1;
  m_AudioSource->clip = m_LandSound;
  m_AudioSource->Play();
  ReportNoise();
}

// The loudness is the volume the audio source has at this moment, so callers set the volume first.
// The meter and the noise hook each get the same report, and either may be absent.
void FirstPersonController_My::ReportNoise() {
  Noise noise(m_AudioSource ? m_AudioSource->volume : 0, transform().position());
  if (NoiseMeterMonitor* meter = NoiseMeterMonitor::Instance()) meter->SetNoise(noise);
  if (const auto& toEnemies = PlayerHooks::Get().noise) toEnemies(noise);
}

void FirstPersonController_My::PlayStep(std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                                        float volume) {
  if (!BodyGrounded() || !m_AudioSource) return;
  m_AudioSource->volume = volume;
  // Index 0 holds the clip played last, so the same step never sounds twice running.
  if (clips.size() >= 2) {
    std::size_t n =
        static_cast<std::size_t>(engine::Random::Range(1, static_cast<int>(clips.size())));
    m_AudioSource->PlayOneShot(clips[n]);
    // With clips A, B, C and a pick of 2, C plays and the list becomes C, B, A, so the next pick
    // is between B and A. This is why the list is passed by a reference that can be changed.
    std::swap(clips[n], clips[0]);
  } else if (clips.size() == 1) {
    m_AudioSource->PlayOneShot(clips[0]);
  }
  // Reported even when the list has no clip: a grounded step makes noise whether or not it has a
  // sound.
  ReportNoise();
}

// Allows one more step. The step operations that clear the flag stay silent until this has been
// called again.
void FirstPersonController_My::CanPlayNextStep() {
  canPlayNextStep = true;
}

void FirstPersonController_My::Step_1() {
  // Step_1 and Step_2 divide the walk by the sign of the vertical axis: zero and forward belong
  // here, backward to Step_2. For any one input only one of them can sound.
  if (!canPlayNextStep || engine::Input::GetAxis("Vertical") < 0) return;
  PlayStep(m_FootstepSounds, WalkingStepVolume(stepSoundVolume));
  // Cleared even if PlayStep stayed silent because the body was off the ground.
  canPlayNextStep = false;
}

void FirstPersonController_My::Step_2() {
  if (!canPlayNextStep || engine::Input::GetAxis("Vertical") >= 0) return;
  PlayStep(m_FootstepSounds, WalkingStepVolume(stepSoundVolume));
  canPlayNextStep = false;
}

// Takes no account of the direction, unlike Step_1 and Step_2, but shares their clips and the
// flag.
void FirstPersonController_My::Step_3() {
  if (!canPlayNextStep) return;
  PlayStep(m_FootstepSounds, WalkingStepVolume(stepSoundVolume));
  canPlayNextStep = false;
}

void FirstPersonController_My::Step_Crouch() {
  if (!canPlayNextStep) return;
  PlayStep(m_CrouchStepsSound, CrouchingStepVolume(stepSoundVolume));
  canPlayNextStep = false;
}

// Respects the flag but does not clear it, so the sound of a turn does not hold back the crouching
// step that follows.
void FirstPersonController_My::Step_Turn_Crouch() {
  if (!canPlayNextStep) return;
  PlayStep(m_CrouchStepsSound, CrouchingStepVolume(stepSoundVolume));
}

}  // namespace game
