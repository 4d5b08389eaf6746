#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "game/player/mouse_look.h"
#include "game/player/noise.h"

namespace game {

// The physics side of the player: air motion, jumps and gravity in fixed
// steps, the view from the look pad, the camera riding on the head bone, the
// jump, landing and footstep sounds and the noises they make. On the ground the
// body's animation moves the player (the body sets m_WalkSpeed to 0 there).
class FirstPersonController_My : public engine::Component {
 public:
  bool m_IsWalking = true;
  float m_WalkSpeed = 0;
  float m_RunSpeed = 0;
  float m_JumpSpeed = 4.5f;
  float m_StickToGroundForce = 10;
  float m_GravityMultiplier = 2;
  MouseLook m_MouseLook;
  bool m_UseHeadBob = false;
  std::vector<std::shared_ptr<engine::AudioClip>> m_FootstepSounds;
  std::vector<std::shared_ptr<engine::AudioClip>> m_CrouchStepsSound;
  std::shared_ptr<engine::AudioClip> m_JumpSound;
  std::shared_ptr<engine::AudioClip> m_LandSound;
  engine::Ref<engine::Transform> m_cameraParentBone;
  engine::AnimationCurve cameraParentOffset;

  engine::Ref<engine::Camera> m_Camera;
  engine::Vector3 m_OriginalCameraPosition;
  engine::Vector2 m_Input;
  engine::Vector3 m_MoveDir;
  engine::Ref<engine::CharacterController> m_CharacterController;
  engine::CollisionFlags m_CollisionFlags = engine::CollisionFlags::None;
  bool m_Jump = false;
  bool m_Jumping = false;
  bool m_PreviouslyGrounded = false;
  engine::Ref<engine::AudioSource> m_AudioSource;
  bool canPlayNextStep = true;
  float stepSoundVolume = 0;
  engine::Ref<engine::NavMeshAgent> obstacle;
  // The player's point on the navigation mesh as last published for the pursuers.
  engine::Vector3 lastClosestPoint;
  bool hasClosestPoint = false;

  float WalkSpeed() const { return m_WalkSpeed; }
  void WalkSpeed(float value) { m_WalkSpeed = value; }
  engine::CharacterController* GetCharacterController() const {
    return m_CharacterController.get();
  }
  MouseLook& GetMouseLook() { return m_MouseLook; }

  void JumpFromBtn(bool value);
  void Grounded();
  void NotGrounded();
  void ResetCamera();
  void CameraLookAt(engine::Vector3 position);

  // Footstep hooks, called by events on the body's animation clips.
  void CanPlayNextStep();
  void Step_1();
  void Step_2();
  void Step_3();
  void Step_Crouch();
  void Step_Turn_Crouch();

  // The handlers of the body's and the pursuit's events.
  void PlayLandingSound();
  void HeadBobOn() { m_UseHeadBob = true; }
  void HeadBobOff() { m_UseHeadBob = false; }
  void OnPursuitStarted();
  void OnPursuitFinished();

  // Loudness of a step for a joystick deflection: 0.1..1 walking, 0.02..0.1 crouching.
  static float WalkingStepVolume(float deflection);
  static float CrouchingStepVolume(float deflection);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

 private:
  void RotateView();
  void PlaceCameraBone();
  void FollowCamera();
  void PlayJumpSound();
  void PlayStep(std::vector<std::shared_ptr<engine::AudioClip>>& clips, float volume);
  void ReportNoise();
  void SwitchObstacle(bool on);
  engine::Transform* CameraTransform() const;
};

}  // namespace game
