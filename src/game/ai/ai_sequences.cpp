// The three sequences that take a character out of its normal movement: the
// catch, the stun and the talk; the stun triggers; looking and reaching.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_controller_detail.h"
#include "game/ai/ai_sequence_hooks.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/dialogs_helper.h"

namespace game {

using engine::Vector3;
using engine::Wait;

namespace {

// Limits on a turn in place: the angle that counts as facing, and the longest time a catch and a
// talk spend on it.
constexpr float kFacedDegrees = 2;
constexpr float kCatchTurnSeconds = 5;
constexpr float kTalkTurnSeconds = 3;

bool StunnableType(AI_Type type) {
  return type == AI_Type::Enemy || type == AI_Type::Neutral;
}

bool InElectrocuted(engine::Animator& a) {
  return a.GetCurrentAnimatorStateInfo(0).IsName("Electrocuted");
}

}  // namespace

// Makes one frame's step; true means it turned and should be called again next frame. The end is
// judged against the direction measured at the start, while the step heads for where the player is
// now, so callers need a time limit. A zero direction ends the turn at once.
bool AI_Controller::TurnTowardPlayer(Vector3 firstDirection) {
  if (firstDirection.sqrMagnitude() == 0) return false;
  Vector3 forward = transform().forward();
  forward.y = 0;
  if (Vector3::Angle(forward, firstDirection) <= kFacedDegrees) return false;
  const Vector3 toPlayer = detail::FlatDirectionToPlayer(Position());
  if (toPlayer.sqrMagnitude() == 0) return false;
  // 4 radians per second is about 229 degrees, so a frame of 1/60 s turns by up to 3.8 degrees and
  // a half turn takes about 0.8 s.
  const float maxDegrees = 4 * engine::Time::deltaTime() * engine::Mathf::Rad2Deg;
  transform().rotation(engine::Quaternion::RotateTowards(
      transform().rotation(), engine::Quaternion::LookRotation(toPlayer), maxDegrees));
  return true;
}

// The fixed waits add up to 11 s (1 + 1 + 2 + 4 + 3), plus up to about 5 s of turning. Pointers
// are looked up again after a wait, because a component may have gone meanwhile.
engine::Routine AI_Controller::CatchUpCor() {
  aiState = AI_State::Catch;
  if (engine::NavMeshAgent* nav = agent.get()) nav->ResetPath();
  if (FPSAnimatorController* body = FPSAnimatorController::Instance()) body->CatchUp(&transform());
  co_await Wait::Seconds(1);

  // With the agent off and the body kinematic, neither steering nor physics works against the turn
  // and the move made by hand below.
  if (engine::NavMeshAgent* nav = agent.get()) nav->enabled(false);
  if (engine::Rigidbody* rb = _rigidbody.get()) rb->isKinematic = true;
  // OnAnimatorIK grows this weight while canShock is set; a value left from an earlier catch would
  // cut the reach short.
  shockerIKWeight = 0;
  co_await Wait::EndOfFrame();

  // Face the player; a player who will not be faced is caught anyway.
  const Vector3 firstDirection = detail::FlatDirectionToPlayer(Position());
  for (float turned = 0; turned < kCatchTurnSeconds && TurnTowardPlayer(firstDirection);
       turned += engine::Time::deltaTime())
    co_await Wait::NextFrame();

  co_await Wait::Seconds(1);
  // Starts the reach in OnAnimatorIK: gaining 1 per second, the weight passes 1.1 after about 1.1
  // s, before the flash at 2 s.
  canShock = true;
  if (syringeGun) syringeGun->SetActive(true);
  co_await Wait::Seconds(2);

  AISequenceHooks::MakePhoto();
  co_await Wait::Seconds(4);

  canShock = false;
  transform().Rotate(Vector3(0, 180, 0), false);
  if (const auto* points = aiPath.PathPointsList())
    if (engine::Transform* first = points->front().get()) transform().position(first->position());
  if (engine::Rigidbody* rb = _rigidbody.get()) {
    // The body goes with its object: a body left behind would pull it back.
    rb->position(transform().position());
    rb->rotation(transform().rotation());
    rb->isKinematic = false;
  }
  if (engine::NavMeshAgent* nav = agent.get()) nav->enabled(true);
  co_await Wait::Seconds(3);

  if (syringeGun) syringeGun->SetActive(false);
  catchCor = {};
  StateChanger(AI_State::Wait);
}

// The stun has two forms: a non-human freezes in its pose and changes material, a human plays an
// animation and shows busyObj. Both end in Wait at the spot where they are.
engine::Routine AI_Controller::BusyCor() {
  co_await Wait::NextFrame();
  if (!isHuman) {
    if (engine::Animator* a = animator.get()) a->enabled(false);
    if (engine::Rigidbody* rb = _rigidbody.get()) rb->isKinematic = true;
    ChangeMaterials(busyMaterial);
    co_await Wait::Seconds(busyTime);
    if (engine::Rigidbody* rb = _rigidbody.get()) rb->isKinematic = false;
    ChangeMaterials(defaultMaterial);
    if (engine::Animator* a = animator.get()) a->enabled(true);
    co_await Wait::NextFrame();
  } else {
    engine::Animator* a = animator.get();
    // An earlier stun's animation is waited out first; otherwise the check below would take the
    // old state for the new one. The flag is then set for one frame and cleared, as a pulse.
    if (a && a->HasParameter("Electrocuted")) {
      while (animator && InElectrocuted(*animator)) co_await Wait::NextFrame();
      if (animator) animator->SetBool("Electrocuted", true);
      co_await Wait::NextFrame();
      if (animator) animator->SetBool("Electrocuted", false);
      // A controller without the state would keep the handshake going for
      // ever; two seconds of asking is plenty for any transition.
      int asks = 0;
      // An ask takes two frames, so 60 asks last 2 s at 60 frames per second. Giving up leaves
      // asks at 61, while entering the state on the last ask leaves it at 60.
      while (animator && !InElectrocuted(*animator) && asks++ < 60) {
        animator->SetBool("Electrocuted", true);
        co_await Wait::NextFrame();
        if (animator) animator->SetBool("Electrocuted", false);
        co_await Wait::NextFrame();
      }
      if (asks > 60) Complain("its animation has no \"Electrocuted\" state to enter");
    }
    if (busyObj) busyObj->SetActive(true);
    // For a human busyTime starts here, after the entry handshake, so the whole stun lasts longer
    // than busyTime.
    co_await Wait::Seconds(busyTime);
    if (animator && animator->HasParameter("ElectrocutedFinish")) {
      animator->SetBool("ElectrocutedFinish", true);
      co_await Wait::NextFrame();
      co_await Wait::NextFrame();
      if (animator) animator->SetBool("ElectrocutedFinish", false);
    }
    if (busyObj) busyObj->SetActive(false);
    co_await Wait::NextFrame();
  }
  busyCor = {};
  StateChanger(AI_State::Wait, Position(), true);
}

engine::Routine AI_Controller::TalkCor(AI_State prevState, Vector3 prevDestination) {
  AgentSetDestination(Position());
  // Read again after the dialog, so a destination written here meanwhile replaces the earlier one.
  tempDestinationPoint = prevDestination;
  const Vector3 firstDirection = detail::FlatDirectionToPlayer(Position());
  for (float turned = 0; turned < kTalkTurnSeconds && TurnTowardPlayer(firstDirection);
       turned += engine::Time::deltaTime())
    co_await Wait::NextFrame();
  if (!dialogsHelper) {
    talkCor = {};
    StateChanger(prevState, prevDestination);
    co_return;
  }
  // A dialog whose partner went away has ended.
  while (dialogsHelper && dialogsHelper->dialogInProcess) co_await Wait::NextFrame();
  talkCor = {};
  StateChanger(prevState, tempDestinationPoint);
}

void AI_Controller::StartTalk() {
  if (aiState != AI_State::Pursuit && aiState != AI_State::Busy) StateChanger(AI_State::Talk);
}

// The Busy test keeps a second hit from restarting a stun, and a trap touched during one is not
// deactivated.
void AI_Controller::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other || aiState == AI_State::Busy || !StunnableType(aiType)) return;
  if (other->CompareTag("ElectroBullet")) {
    StateChanger(AI_State::Busy, Position());
  } else if (other->CompareTag("InventoryObject") &&
             AISequenceHooks::IsElectromagneticTrap(*other)) {
    StateChanger(AI_State::Busy, Position());
    AISequenceHooks::TrapDeactivator(*other);
  }
}

void AI_Controller::OnAnimatorIK(int) {
  engine::Animator* a = animator.get();
  if (!a) return;
  if (aiState != AI_State::Pursuit && aiState != AI_State::Seek && aiState != AI_State::Catch)
    return;
  engine::Transform* player = detail::PlayerTransform();
  if (!player) return;
  if (onTarget) {
    a->SetLookAtWeight(1);
    a->SetLookAtPosition(player->position() + Vector3(0, 1.6f, 0));
  }
  if (aiState == AI_State::Catch && canShock && shockerIKWeight < 1.1f) {
    shockerIKWeight += engine::Time::deltaTime();
    a->SetIKPositionWeight(engine::AvatarIKGoal::RightHand, shockerIKWeight);
    a->SetIKPosition(engine::AvatarIKGoal::RightHand, player->position() + Vector3(0, 1, 0));
  }
}

}  // namespace game
