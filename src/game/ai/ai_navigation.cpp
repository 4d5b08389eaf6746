// Paths and destinations, the stuck check and the brake in front of doors.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/ai/ai_controller.h"

namespace game {

using engine::Wait;

namespace {

// Blocks of frames over which the stuck check averages the speed.
constexpr int kSpeedBlockFrames = 150;
// Below this average speed a moving character counts as stuck.
constexpr float kStuckSpeed = 0.7f;
// Seconds of game time a character may stay stuck before it gives up.
constexpr double kStuckSeconds = 90;
// The door probe: its reach and how long a door may stand in the way.
constexpr float kDoorProbeLength = 5;
constexpr float kDoorWaitSeconds = 3;

bool IsMovingState(AI_State s) {
  return s == AI_State::Walk || s == AI_State::Run || s == AI_State::Crouch ||
         s == AI_State::Pursuit || s == AI_State::DoesSomething;
}

}  // namespace

void AI_Controller::InitAiPath() {
  // Without a parent the current aiPath stays as it is; it is not emptied.
  if (pathPointsParent) aiPath = AI_Path(pathPointsParent.get());
}

void AI_Controller::ChangeAIPath(engine::Transform* pathParentTransform) {
  pathPointsParent = pathParentTransform;
  InitAiPath();
  // The list comes back null when empty, so front() always has an element. BrakeCor heads for
  // tempDestinationPoint when it ends, so a character already standing at a door goes on to the
  // new path rather than to its old target.
  if (const auto* points = aiPath.PathPointsList())
    if (engine::Transform* first = points->front().get()) tempDestinationPoint = first->position();
}

void AI_Controller::RestoreAiPath() {
  pathPointsParent = defaultPathPointsParent;
  InitAiPath();
  StateChanger(AI_State::Run);
}

void AI_Controller::AgentSetDestination(engine::Vector3 destinationPoint) {
  if (onePlace) return;
  engine::NavMeshAgent* nav = agent.get();
  // An unreachable target makes a pursuing or seeking character stop where it stands; in other
  // states the call is dropped, the old destination stays and no event is raised.
  if (!calcNavMeshPathLength.IsPathComplete(destinationPoint)) {
    if (aiState == AI_State::Pursuit || aiState == AI_State::Seek)
      destinationPoint = StandPoint();
    else
      return;
  }
  if (nav) nav->SetDestination(destinationPoint);
  e_DestinationPointChanged.Raise();
}

void AI_Controller::MeasureSpeed() {
  const float dt = engine::Time::deltaTime();
  const engine::Vector3 now = Position();
  // Speed comes from the distance really covered, so a character blocked on its way reads as slow.
  // A frame of zero length gives 0 instead of a division by zero.
  debugSpeed = dt > 0 ? engine::Vector3::Distance(now, lastFramePosition) / dt : 0;
  lastFramePosition = now;
  CheckSpeed();
}

void AI_Controller::CheckSpeed() {
  const int frame = engine::Time::frameCount();
  if (frame < startAvgSpeedCounterFrame + kSpeedBlockFrames) {
    speedSum += debugSpeed;
    return;
  }
  // The divisor is fixed, so this relies on one call per frame. The judging frame's own speed
  // opens the next block: judged at frame 300, the sum holds frame 300 plus 301 to 449, which is
  // 150 samples when frame 450 judges again.
  avgSpeed = speedSum / kSpeedBlockFrames;
  if (IsMovingState(aiState) && avgSpeed < kStuckSpeed)
    AIReset();
  else
    StopAIReset();
  speedSum = debugSpeed;
  startAvgSpeedCounterFrame = frame;
}

void AI_Controller::AIReset() {
  // Further slow blocks leave a running countdown alone, so the time adds up across them; one
  // block that is fast enough, or ends in a state that doesn't move, cancels it.
  if (!resetStarted) resetCor_ = StartRoutine(AIResetCor());
}

void AI_Controller::StopAIReset() {
  if (!resetStarted) return;
  StopRoutineIf(resetCor_);
  resetStarted = false;
}

engine::Routine AI_Controller::AIResetCor() {
  resetStarted = true;
  const double end = engine::Time::timeAsDouble() + kStuckSeconds;
  while (engine::Time::timeAsDouble() < end) co_await Wait::NextFrame();
  // The handle is dropped before the calls below, so a StopAIReset reached from them can't stop
  // this routine halfway through it.
  resetCor_ = {};
  AgentSetDestination(StandPoint());
  StopRoutineIf(brakeCor);
  // A stopped BrakeCor never reaches its own last lines; left set, the flag would make
  // OnTriggerEnter ignore every later door.
  brakeInProcess = false;
  StateChanger(AI_State::Wait);
  resetStarted = false;
}

namespace {

bool HasDoorNear(engine::Transform& volume) {
  // A door volume sits beside its door: the door is the volume's sibling or
  // below it, so look through everything under the volume's parent.
  engine::Transform& root = volume.parent() ? *volume.parent() : volume;
  std::vector<engine::Transform*> open{&root};
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    if (t->gameObject().CompareTag("Door")) return true;
    for (int i = 0; i < t->childCount(); ++i)
      if (engine::Transform* c = t->GetChild(i)) open.push_back(c);
  }
  return false;
}

}  // namespace

void AI_Controller::OnTriggerEnter(engine::Collider& other) {
  // One brake at a time: a second volume entered meanwhile is ignored.
  if (!other.CompareTag("DoorTrigger") || brakeInProcess || !setUp_) return;
  if (!saidNoDoor_ && !HasDoorNear(other.transform())) {
    saidNoDoor_ = true;
    Complain("the door volume '" + other.gameObject().name() + "' has no door");
  }
  brakeCor = StartRoutine(BrakeCor());
}

engine::Routine AI_Controller::BrakeCor() {
  brakeInProcess = true;
  co_await Wait::NextFrame();
  engine::NavMeshAgent* nav = agent.get();
  // Must be read before the next line overwrites the agent's destination with the character's own
  // standing point.
  tempDestinationPoint = nav ? nav->destination() : Position();
  AgentSetDestination(StandPoint());
  // Every layer but the character's own: on layer 8, 1 << 8 is 256 and only that bit is cleared,
  // so the ray passes its own colliders.
  const int mask = ~(1 << gameObject().layer());
  float timer = 0;
  while (true) {
    engine::Transform* eye = rayEmiter ? rayEmiter.get() : &transform();
    auto hit = engine::Physics::Raycast(eye->position(), eye->forward(), kDoorProbeLength, mask,
                                        engine::QueryTriggerInteraction::Ignore);
    engine::Collider* door = hit ? hit->collider.get() : nullptr;
    // An opened door that has left the ray ends the wait at once, and so does anything else that
    // is hit first.
    if (!door || !door->CompareTag("Door")) break;
    timer += engine::Time::deltaTime();
    if (timer > kDoorWaitSeconds) break;
    co_await Wait::NextFrame();
  }
  AgentSetDestination(tempDestinationPoint);
  co_await Wait::NextFrame();
  brakeInProcess = false;
  brakeCor = {};
}

}  // namespace game
