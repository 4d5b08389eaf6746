/*
 * Flies a drone on top of the shared character logic, replacing its per-frame update, its movement
 * and its answer to seeing the player. A frame probes the ground and sets the speed, then the
 * drone stands still if stunned, travels if its destination is far, or acts on its state once it
 * has arrived. Both travelling and arriving pass through MoveTo, which handles turning, height and
 * the marker. Photos are started from Update and held back by two flags: photoIntervalOver in a
 * pursuit, canFoto in DoesSomething.
 */
#include "game/ai/drones_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/ai/ai_controller_detail.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(DronesController, "DronesController") {
  t.Base<AI_Controller>()
      .Field("defaultHeight", &DronesController::defaultHeight)
      .Field("verticalVelocity", &DronesController::verticalVelocity)
      .Field("m_GroundCheckDistance", &DronesController::m_GroundCheckDistance)
      .Field("m_MovingTurnSpeed", &DronesController::m_MovingTurnSpeed)
      .Field("m_StationaryTurnSpeed", &DronesController::m_StationaryTurnSpeed)
      .Field("detectingSphereRadius", &DronesController::detectingSphereRadius);
}

void DronesController::Start() {
  AI_Controller::Start();
  m_Rigidbody = GetComponent<engine::Rigidbody>();
  // The agent carries the drone: the body must neither fall nor tumble.
  if (engine::Rigidbody* body = m_Rigidbody.get())
    body->constraints = engine::RigidbodyConstraints::FreezeAll;
  arrowMarker.reset();
  if (engine::MeshRenderer* marker = meshRenderer.get()) arrowMarker = &marker->transform();
  photoFlash_.reset();
  if (engine::Transform* lens = detail::FindChild(transform(), "PhotoFlash")) {
    photoFlash_ = &lens->gameObject();
    photoFlash_->SetActive(false);
  }
  photoIntervalOver = true;
  e_StateChanged.Subscribe(this, &DronesController::OnOwnStateChanged);
}

// The flags are reset along with the routines, which will not finish and do it themselves. A
// moveUpInProcess left true would block the next climb, and a callIntervalRun left true would
// silence the calls.
void DronesController::OnDisable() {
  AI_Controller::OnDisable();
  moveUpCor = {};
  lensFlashCor_ = {};
  moveUpInProcess = false;
  callIntervalRun = false;
  photoIntervalOver = true;
  canFoto = false;
  if (photoFlash_) photoFlash_->SetActive(false);
}

// The permission for a photo belongs to DoesSomething and lapses when the drone leaves that state.
void DronesController::OnOwnStateChanged() {
  if (aiState != AI_State::DoesSomething) canFoto = false;
}

void DronesController::Update() {
  if (aiState != AI_State::Busy) CheckGroundStatus();
  const float speed = IsSlowState(aiState) ? kSlowSpeed : kFastSpeed;
  engine::NavMeshAgent* nav = agent.get();
  if (nav) nav->speed = speed;

  // A stunned drone is sent to the point it already stands over, which keeps the agent from
  // carrying it on. MoveTo is skipped, so it neither turns nor starts a climb.
  if (aiState == AI_State::Busy) {
    AgentSetDestination(StandPoint());
    MeasureSpeed();
    return;
  }

  // Arrival is measured from the ground below: a drone 3 m above its goal is 0 m away, where its
  // own position would keep it 3 m short. Without an agent the destination is the ground point
  // itself, so the drone counts as arrived.
  const engine::Vector3 ground = GroundPoint();
  const engine::Vector3 destination = nav ? nav->destination() : ground;
  const float stopping = nav ? nav->stoppingDistance : kStoppingDistance;
  if (engine::Vector3::Distance(ground, destination) > stopping + kArrivalSlack) {
    engine::Vector3 wish = nav ? nav->desiredVelocity() : engine::Vector3();
    // A wish too small to give a direction becomes no movement.
    MoveTo(wish.sqrMagnitude() > 1e-8f ? wish.normalized() * speed : engine::Vector3());
    if (aiState == AI_State::Pursuit) {
      PursuitCalls();
      if (PlayerWithinPhotoDistance() && photoIntervalOver) StartRoutine(PhotoCor());
    } else if (aiState == AI_State::DoesSomething) {
      if (PlayerWithinPhotoDistance() && canFoto) StartRoutine(PhotoCor());
    }
    MeasureSpeed();
    return;
  }

  // Called with no movement too, because height, marker and the following of the player still need
  // their step.
  MoveTo(engine::Vector3());
  switch (aiState) {
    case AI_State::Wait:
    case AI_State::Seek:
      break;
    case AI_State::Pursuit:
      // While braking, an arrived drone makes no decision in this state; the cases below wait in
      // the same way.
      if (brakeInProcess) break;
      if (onTarget) {
        PursuitCalls();
        if (PlayerWithinPhotoDistance() && photoIntervalOver) StartRoutine(PhotoCor());
      } else if (!afterPursuitSeekInProcess) {
        afterPursuitSeekCor_ = StartRoutine(AfterPursuitSeek());
      }
      break;
    case AI_State::DoesSomething:
      if (!brakeInProcess && !onTarget) StateChanger(AI_State::Wait);
      break;
    default:
      if (!brakeInProcess) NextStateGenerator();
      break;
  }
  MeasureSpeed();
}

void DronesController::MoveTo(engine::Vector3 move, bool /*crouch*/, bool /*jump*/) {
  engine::NavMeshAgent* nav = agent.get();
  const bool following =
      (aiState == AI_State::Pursuit || aiState == AI_State::DoesSomething) && !brakeInProcess;
  // Set before the state logic of the next frame reads it as its arrival distance. A following
  // drone is also sent to the last sighting again at this point, so its goal moves with the
  // player.
  if (nav) nav->stoppingDistance = following ? kPursuitStoppingDistance : kStoppingDistance;
  if (following) AgentSetDestination(lastSightPosition);

  if (move.magnitude() > 1) move = move.normalized();
  // The wish in the drone's own frame, laid on the ground below it.
  const engine::Vector3 local =
      engine::Vector3::ProjectOnPlane(transform().InverseTransformDirection(move), m_GroundNormal);
  // The angle to the wish in radians: straight ahead gives 0, directly to the right about 1.57,
  // and no movement 0, so a hovering drone does not turn.
  m_TurnAmount = engine::Mathf::Atan2(local.x, local.z);
  m_ForwardAmount = local.z;
  ApplyExtraTurnRotation();
  if (engine::Animator* a = animator.get(); a && a->HasParameter("Forward"))
    a->SetFloat("Forward", engine::Mathf::Clamp01(m_ForwardAmount));

  // An obstacle ahead takes precedence over the climb. The stopped routine cannot clear its own
  // flag, so it is cleared here; otherwise no new climb would start.
  if (forwardObstacleDetected) {
    StopRoutineIf(moveUpCor);
    moveUpInProcess = false;
    MoveDown();
  } else if (distToGround < defaultHeight && !moveUpInProcess) {
    moveUpCor = StartRoutine(MoveUpCor());
  }

  // The type marker stays on the ground under the drone.
  if (engine::Transform* marker = arrowMarker.get()) {
    engine::Vector3 at = marker->localPosition();
    at.y = nav ? -nav->baseOffset : 0;
    marker->localPosition(at);
  }
}

void DronesController::ApplyExtraTurnRotation() {
  // A forward amount of 0.5 turns at the mean of the two speeds; backward movement is clamped to 0
  // and uses the stationary one.
  const float turnSpeed = engine::Mathf::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed,
                                              engine::Mathf::Clamp01(m_ForwardAmount));
  transform().Rotate({0, m_TurnAmount * turnSpeed * engine::Time::deltaTime(), 0});
}

void DronesController::PlayerDetected() {
  AIDataAboutPlayer* data = AIDataAboutPlayer::Instance();
  if (data && data->CathchUpInProcess()) {
    onTarget = false;
    return;
  }
  // Set before the type and state checks, so a drone already in pursuit, which returns below,
  // still has its target confirmed for Update.
  onTarget = true;
  if (aiType == AI_Type::Friend) return;
  if (aiState == AI_State::Pursuit || aiState == AI_State::Busy) return;
  // A neutral drone goes for a photo and does not hunt; until the photo interval is over it
  // ignores a new sighting.
  if (aiType == AI_Type::Neutral) {
    if (aiState != AI_State::DoesSomething && photoIntervalOver) {
      StateChanger(AI_State::DoesSomething, lastSightPosition);
      canFoto = true;
    }
    return;
  }
  if (!TriggerReactionController::indoor()) return;
  // The pending wait is stopped so that it does not run on beside the search started below. A
  // drone already in Seek keeps the search it has.
  if (aiState == AI_State::Wait) StopRoutineIf(waitingLatencyCor);
  if (aiState == AI_State::Seek) return;
  StopRoutineIf(seekCor);
  seekCor = StartRoutine(SeekCor());
}

void DronesController::PursuitCalls() {
  if (!sendStartPursuitMassageControllers.empty() && !callIntervalRun)
    StartRoutine(CallEnemys(kCallInterval));
}

engine::Vector3 DronesController::StandPoint() const {
  const engine::NavMeshAgent* nav = agent.get();
  return Position() - engine::Vector3::up() * (nav ? nav->baseOffset : 0);
}

// Uses the probed distance, unlike StandPoint, which uses the agent's fixed offset.
engine::Vector3 DronesController::GroundPoint() const {
  return Position() - engine::Vector3::up() * distToGround;
}

bool DronesController::PlayerWithinPhotoDistance() const {
  return detail::DistanceToPlayer(GroundPoint()) < kPhotoDistance;
}

// Every layer but the drone's own: on layer 3 the mask has bit 3 cleared, so a probe does not hit
// the drone itself.
int DronesController::ProbeMask() const {
  return ~(1 << gameObject().layer());
}

}  // namespace game
