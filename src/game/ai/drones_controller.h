#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"
#include "game/ai/ai_controller.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

// A flying character. It keeps the character's states, vision and
// navigation, but hovers over the navigation mesh at its agent's base offset
// instead of walking: the agent carries it, it turns itself toward where the
// agent wants to go, climbs back to its cruising height a while after it
// dipped, and sinks in front of anything it would fly into. It never catches
// the player; it photographs them (the HUD's flash) and sends the ground
// characters listed in sendStartPursuitMassageControllers to where it saw
// them. An enemy drone seeks and pursues like a guard; a neutral one only
// follows and photographs (DoesSomething). Drones do not hear: set isDrone.
class DronesController : public AI_Controller {
 public:
  DronesController() = default;

  float defaultHeight = 2.07f;
  float verticalVelocity = 1;
  float m_GroundCheckDistance = 5;
  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  bool forwardObstacleDetected = false;
  bool moveUpInProcess = false;
  float detectingSphereRadius = 0.4f;
  bool canFoto = false;
  bool photoIntervalOver = true;
  bool callIntervalRun = false;
  engine::RoutineHandle moveUpCor;
  engine::Ref<engine::Rigidbody> m_Rigidbody;
  engine::Vector3 m_GroundNormal = engine::Vector3::up();
  float distToGround = 0;
  float distToObstacle = 0;
  float m_TurnAmount = 0;
  float m_ForwardAmount = 0;
  float heightDelta = 0;
  engine::Ref<engine::Transform> arrowMarker;

  // Overrides, in the order of the character's virtual operations.
  void Start() override;
  void Update() override;
  void PlayerDetected() override;
  // The drone's own move: `move` is the agent's wish scaled by the speed.
  using AI_Controller::MoveTo;
  virtual void MoveTo(engine::Vector3 move, bool crouch = false, bool jump = false);

  // Switched off (the optimiser puts whole groups to sleep), the drone's
  // routines end where they are: their flags are cleared with them, or the
  // drone would never climb, call or photograph again once woken.
  void OnDisable() override;

  engine::Routine CallEnemys(float interval);
  engine::Routine PhotoCor();
  engine::Routine MoveUpCor();

  // The agent's speed in the slow states (None, Wait, Walk) and in the others.
  static constexpr float kSlowSpeed = 2.0f;
  static constexpr float kFastSpeed = 4.6f;
  // How near the player must be to the drone's ground point for a photo.
  static constexpr float kPhotoDistance = 3.5f;
  // Frames between the flashes of one photo, and the cool-down after it.
  static constexpr int kPhotoRepeatFrames = 70;
  static constexpr double kPhotoCoolDownSeconds = 45;
  // Seconds between two calls of the listed ground characters.
  static constexpr float kCallInterval = 5;
  // The agent carries the drone to exactly its stopping distance from the end
  // of its path; a hair beyond that still counts as arrived.
  static constexpr float kArrivalSlack = 0.01f;
  // Seconds a drone stays low before it starts climbing back.
  static constexpr double kClimbDelaySeconds = 3;

 protected:
  // The point of the mesh below the drone: where "stay here" sends its agent.
  engine::Vector3 StandPoint() const override;

  void CheckGroundStatus();
  void ApplyExtraTurnRotation();
  void MoveDown();

 private:
  // The ground point below the drone (its position moved down by distToGround).
  engine::Vector3 GroundPoint() const;
  bool PlayerWithinPhotoDistance() const;
  // One flash of a photo: the HUD's flash, the animator's "Photo", the lens.
  void Flash();
  engine::Routine LensFlashCor();
  // The calls of the listed characters while pursuing, one round every 5 s.
  void PursuitCalls();
  void OnOwnStateChanged();
  // Every physics layer but the drone's own.
  int ProbeMask() const;

  // The optional "PhotoFlash" child lit for a few frames at each flash.
  engine::Ref<engine::GameObject> photoFlash_;
  engine::RoutineHandle lensFlashCor_;
  bool saidNoGround_ = false;
};

}  // namespace game
