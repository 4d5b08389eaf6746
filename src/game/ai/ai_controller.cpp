/*
 * Runs one character's patrol, chase and catch as a state machine. Awake takes the pinning from
 * the preferences, so that Start, which finds the agent, motor and marker and asks for Wait, is
 * already refused for a pinned character. Update then calls MoveTo each frame unless the character
 * is pinned or Busy; MoveTo feeds the agent's wish to the motor and asks for the next state on
 * arrival. StateChanger stops the routines of the old state, sets the destination, starts the new
 * routine and only then publishes the new state.
 */
#include "game/ai/ai_controller.h"

#include <map>

#include "engine/anim/animator.h"
#include "engine/anim/character_motor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preferences.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/ai/ai_controller_detail.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/story/dialogs_helper.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AI_Controller, "AI_Controller") {
  // OnePlace is both a getter and a setter, so its registration needs the cast to pick the
  // overload taking a bool.
  t.Field("ID", &AI_Controller::ID)
      .Field("pathPointsParent", &AI_Controller::pathPointsParent)
      .Field("pathColor", &AI_Controller::pathColor)
      .Field("onePlace", &AI_Controller::onePlace)
      .Field("aiType", &AI_Controller::aiType)
      .Field("isHuman", &AI_Controller::isHuman)
      .Field("isDrone", &AI_Controller::isDrone)
      .Field("busyTime", &AI_Controller::busyTime)
      .Field("catchUpDistance", &AI_Controller::catchUpDistance)
      .Field("waitingInterval", &AI_Controller::waitingInterval)
      .Field("seekingInterval", &AI_Controller::seekingInterval)
      .Field("moveSpeedMultiplayerWalk", &AI_Controller::moveSpeedMultiplayerWalk)
      .Field("moveSpeedMultiplayerRun", &AI_Controller::moveSpeedMultiplayerRun)
      .Field("sendStartPursuitMassageControllers",
             &AI_Controller::sendStartPursuitMassageControllers)
      .Field("syringeGun", &AI_Controller::syringeGun)
      .Field("busyMaterial", &AI_Controller::busyMaterial)
      .Field("defaultMaterial", &AI_Controller::defaultMaterial)
      .Field("changebleRenderer", &AI_Controller::changebleRenderer)
      .Field("busyObj", &AI_Controller::busyObj)
      .Field("noiseByDistance", &AI_Controller::noiseByDistance)
      .Op("StartTalk", &AI_Controller::StartTalk)
      .Op("StopPursuit", &AI_Controller::StopPursuit)
      .Op("RestartAfterEnable", &AI_Controller::RestartAfterEnable)
      .Op("RestoreAiPath", &AI_Controller::RestoreAiPath)
      .Op("OnePlace", static_cast<void (AI_Controller::*)(bool)>(&AI_Controller::OnePlace));
}

namespace {

// The live characters by their ID, to catch two that share one: the second
// would otherwise overwrite the first one's stored pinning.
std::map<std::string, engine::Ref<AI_Controller>>& CharactersByID() {
  // Built on the first call, so it does not depend on the order in which static objects are
  // initialised.
  static std::map<std::string, engine::Ref<AI_Controller>> byID;
  return byID;
}

}  // namespace

AI_Controller::~AI_Controller() = default;

void AI_Controller::Awake() {
  thisTransform = &transform();
  // Indexing creates an empty entry for an ID not met before, so an empty holder means the ID is
  // free. A holder whose character is gone is free too and is taken over below.
  engine::Ref<AI_Controller>& holder = CharactersByID()[ID];
  if (ID.empty()) {
    storesProgress_ = false;
    engine::Debug::Log("AI character '" + gameObject().name() +
                       "' has no ID: its progress is not stored");
  } else if (holder && holder.get() != this) {
    storesProgress_ = false;
    engine::Debug::Log("AI character '" + gameObject().name() + "' has the ID '" + ID + "' of '" +
                       holder->gameObject().name() + "': its progress is not stored");
  } else {
    holder = this;
  }
  if (!storesProgress_) return;
  // The authored value is written only the first time; after that the stored one wins. A character
  // authored as pinned stores 1, and once OnePlace(false) has stored 0 it wakes unpinned despite
  // its scene data. A stored number other than 0 or 1 leaves the authored value alone.
  if (!engine::Preferences::HasKey(ID)) engine::Preferences::SetInt(ID, onePlace ? 1 : 0);
  const int stored = engine::Preferences::GetInt(ID, onePlace ? 1 : 0);
  if (stored == 1) onePlace = true;
  if (stored == 0) onePlace = false;
}

void AI_Controller::OnDestroy() {
  auto& byID = CharactersByID();
  auto it = byID.find(ID);
  // A character refused for a duplicate ID must not remove the entry of the one that holds it, so
  // only its own entry or an empty one is erased.
  if (it != byID.end() && (it->second.get() == this || !it->second)) byID.erase(it);
}

void AI_Controller::OnEnable() {
  AIDataAboutPlayer::e_Noise.Subscribe(this, &AI_Controller::NoiseReaction);
  TriggerReactionController::e_PlayerOutdoor.Subscribe(this, &AI_Controller::StopPursuit);
}

// Mirrors OnEnable, so a disabled character hears neither noises nor the player going outdoors.
// Leaving Busy this way also lifts its lock, which lets RestartAfterEnable ask for Wait without
// unlock.
void AI_Controller::OnDisable() {
  AIDataAboutPlayer::e_Noise.Unsubscribe(this, &AI_Controller::NoiseReaction);
  TriggerReactionController::e_PlayerOutdoor.Unsubscribe(this, &AI_Controller::StopPursuit);
  // Straight to None: a character switched off by the optimiser reports nothing.
  aiState = AI_State::None;
}

void AI_Controller::Start() {
  if (pathPointsParent) aiPath = AI_Path(pathPointsParent.get());
  defaultAiPath = aiPath;
  defaultPathPointsParent = pathPointsParent;

  agent = GetComponentInChildren<engine::NavMeshAgent>();
  calcNavMeshPathLength = CalcNavMeshPathLength(agent.get());
  character = GetComponent<engine::CharacterMotor>();
  if (engine::NavMeshAgent* a = agent.get()) {
    a->updateRotation = false;
    a->updatePosition = true;
  }
  // Needs the agent found above. The character's own place is the first destination, so it stands
  // still until its first walk.
  AgentSetDestination(StandPoint());
  detail::CheckScenePlacement(*this);
  // The character is entered in the shared knowledge before the first StateChanger call, which
  // already reports an enemy's status there.
  if (AIDataAboutPlayer* data = AIDataAboutPlayer::Instance())
    data->InitDictionary(gameObject().GetInstanceID(), aiState);
  StateChanger(AI_State::Wait);

  animator = GetComponentInChildren<engine::Animator>();
  if (engine::Transform* eye = detail::FindChild(transform(), "RayEmiter")) rayEmiter = eye;
  meshRenderer.reset();
  if (engine::Transform* marker = detail::FindChild(transform(), "ArrowMarker3D"))
    meshRenderer = marker->gameObject().GetComponent<engine::MeshRenderer>();
  // Applies the authored type again for its colour, which works only once the marker has been
  // looked up.
  AI_Type_Change(aiType);
  dialogsHelper = GetComponent<DialogsHelper>();
  _rigidbody = GetComponent<engine::Rigidbody>();

  if (syringeGun) syringeGun->SetActive(false);
  if (busyObj) busyObj->SetActive(false);
  lastFramePosition = Position();
  startAvgSpeedCounterFrame = engine::Time::frameCount();
  setUp_ = true;
}

// Refuses every change while pinned, and any change out of Busy unless unlock is set. aiState
// keeps the old state until the switch is done, because the Catch and Talk cases read it and a
// routine's first part runs inside StartRoutine.
void AI_Controller::StateChanger(AI_State nextState, engine::Vector3 targetPoint, bool unlock) {
  if (onePlace || (aiState == AI_State::Busy && !unlock)) return;

  StopRoutineIf(waitingLatencyCor);
  StopRoutineIf(seekCor);
  StopRoutineIf(talkCor);
  StopRoutineIf(afterPursuitSeekCor_);
  afterPursuitSeekInProcess = false;

  const bool hasTarget = targetPoint != engine::Vector3();
  switch (nextState) {
    case AI_State::Wait:
      waitingLatencyCor = StartRoutine(WaitingLatencyCor());
      // With a target given, Wait leaves the agent's present destination untouched rather than
      // going to the target.
      if (!hasTarget) AgentSetDestination(StandPoint());
      break;
    case AI_State::Walk:
    case AI_State::Run:
      if (hasTarget) {
        AgentSetDestination(targetPoint);
      } else {
        engine::Transform* next = aiPath.GetNextPoint(thisTransform.get());
        // Without a next path point the character is sent to where it stands, so it arrives at
        // once and MoveTo puts it back to Wait.
        AgentSetDestination(next ? next->position() : StandPoint());
      }
      break;
    case AI_State::Busy:
      AgentSetDestination(StandPoint());
      busyCor = StartRoutine(BusyCor());
      break;
    case AI_State::Seek:
      AgentSetDestination(StandPoint());
      break;
    case AI_State::Catch:
      // Asking for Catch again during a catch must not start a second catch routine beside the
      // first.
      if (aiState != AI_State::Catch) catchCor = StartRoutine(CatchUpCor());
      break;
    case AI_State::Talk: {
      const engine::Vector3 destination = agent ? agent->destination() : Position();
      if (aiType == AI_Type::Enemy) {
        // An enemy does not talk. Its routines were stopped above, so its current state is entered
        // afresh with the old destination, and the return keeps Talk from being recorded.
        StateChanger(aiState, destination);
        return;
      }
      talkCor = StartRoutine(TalkCor(aiState, destination));
      break;
    }
    default:
      break;
  }

  // The state is set before the report and the event, so listeners that read it see the new one.
  aiState = nextState;
  if (aiType == AI_Type::Enemy)
    if (AIDataAboutPlayer* data = AIDataAboutPlayer::Instance())
      data->SetEnemysStatus(gameObject().GetInstanceID(), aiState);
  e_StateChanged.Raise();
  engine::Debug::Log("Switch To " + std::string(AI_StateName(aiState)));
}

void AI_Controller::Update() {
  if (onePlace) return;
  // Renewing its own place as the destination each frame keeps a stunned character from resuming
  // an earlier route.
  if (aiState == AI_State::Busy)
    AgentSetDestination(StandPoint());
  else
    MoveTo(false, false);
  MeasureSpeed();
}

// Sets the speed and stopping distance, lets a pursuer choose its goal or start a catch, then
// either walks or handles arrival. The state at entry, s0, decides the pace for the whole frame
// even if a catch begins midway.
void AI_Controller::MoveTo(bool crouch, bool jump) {
  const AI_State s0 = aiState;
  engine::NavMeshAgent* nav = agent.get();
  engine::CharacterMotor* motor = character.get();
  if (motor)
    motor->moveSpeedMultiplier =
        IsSlowState(s0) ? moveSpeedMultiplayerWalk : moveSpeedMultiplayerRun;

  AIDataAboutPlayer* data = AIDataAboutPlayer::Instance();
  const engine::Vector3 closest = data ? data->lastClosestPoint : engine::Vector3();
  const bool catching = data && data->CathchUpInProcess();
  // Infinite without a player, so neither distance test for a catch can pass.
  const float toPlayer = detail::DistanceToPlayer(Position());
  const bool nearClosest = engine::Vector3::Distance(Position(), closest) <= kNearClosestPoint;

  float stopping = aiState == AI_State::Catch ? kPursuitStoppingDistance : kStoppingDistance;
  if (aiState == AI_State::Pursuit) {
    stopping = kPursuitStoppingDistance;
    // During a brake the last sighting is not made the destination; only an unseen player with the
    // shared closest point within 10 m redirects the agent.
    if (brakeInProcess) {
      if (!onTarget && nearClosest) AgentSetDestination(closest);
    } else {
      AgentSetDestination(lastSightPosition);
      if (onTarget && toPlayer < catchUpDistance && !catching) {
        StateChanger(AI_State::Catch, Position());
        if (data) data->CathchUpInProcess(true);
      } else if (!onTarget && nearClosest) {
        AgentSetDestination(closest);
      }
    }
  }
  if (nav) nav->stoppingDistance = stopping;

  const engine::Vector3 destination = nav ? nav->destination() : Position();
  const bool onMesh = nav && nav->isOnNavMesh();
  // A character off the mesh, or without an agent, falls through to the arrival part and is given
  // a zero move.
  if (onMesh && engine::Vector3::Distance(Position(), destination) > stopping) {
    engine::Vector3 wish = nav->desiredVelocity();
    wish.y = 0;
    // Only the direction of the wish counts, as the pace comes from the length set here and the
    // motor's multiplier. A wish of (3, 1, 4) is flattened to (3, 0, 4) and becomes (0.6, 0, 0.8),
    // or (0.3, 0, 0.4) in a slow state. The threshold avoids normalising a near-zero vector.
    const engine::Vector3 move = wish.sqrMagnitude() > 1e-8f
                                     ? wish.normalized() * (IsSlowState(s0) ? 0.5f : 1.0f)
                                     : engine::Vector3();
    if (motor) motor->Move(move, crouch, jump);
    return;
  }

  if (motor) motor->Move(engine::Vector3(), crouch, jump);
  switch (aiState) {
    case AI_State::Wait:
    case AI_State::Seek:
      // These two states end through their own routines, not by arriving.
      return;
    case AI_State::Pursuit:
      if (onTarget) {
        // Once the pursuer has arrived, the reach for a catch is doubled. With the default 2.5 m,
        // a visible player 4 m away fails the earlier test but passes this one, as 4 is below 5.
        if (!brakeInProcess && !(data && data->CathchUpInProcess()) &&
            toPlayer < 2 * catchUpDistance) {
          StateChanger(AI_State::Catch, Position());
          if (data) data->CathchUpInProcess(true);
        }
      } else if (nearClosest) {
        AgentSetDestination(closest);
      } else if (!afterPursuitSeekInProcess) {
        // The routine raises afterPursuitSeekInProcess in its first part, inside StartRoutine, so
        // the next frame does not start another.
        afterPursuitSeekCor_ = StartRoutine(AfterPursuitSeek());
      }
      return;
    default:
      if (!brakeInProcess && aiState != AI_State::Catch && aiState != AI_State::Talk)
        NextStateGenerator();
      return;
  }
}

// Turns the patrol cycle: the end of a wait leads to Walk, and arrival from Walk or Run leads to
// Wait. With the default waitingInterval of 10, each wait lasts 7.5 to 12.5 seconds. Other states
// are left as they are.
void AI_Controller::NextStateGenerator() {
  if (aiState == AI_State::Pursuit || aiState == AI_State::Busy || onePlace) return;
  if (aiState == AI_State::Wait)
    StateChanger(AI_State::Walk);
  else if (aiState == AI_State::Walk || aiState == AI_State::Run)
    StateChanger(AI_State::Wait);
}

// The type changes even when there is no marker to colour. Enemies are red, friends green and
// neutrals yellow, with 235/255 of green and 4/255 of blue.
void AI_Controller::AI_Type_Change(AI_Type value) {
  aiType = value;
  engine::MeshRenderer* marker = meshRenderer.get();
  if (!marker) return;
  switch (value) {
    case AI_Type::Enemy:
      marker->material().color = engine::Color(1, 0, 0, 1);
      break;
    case AI_Type::Neutral:
      marker->material().color = engine::Color(1, 0.92156863f, 0.015686275f, 1);
      break;
    case AI_Type::Friend:
      marker->material().color = engine::Color(0, 1, 0, 1);
      break;
  }
}

void AI_Controller::OnePlace(bool value) {
  // Must come before onePlace is set, since StateChanger refuses a pinned character. Unpinning
  // changes no state; Update simply resumes from the present one.
  if (value) StateChanger(AI_State::Wait);
  if (storesProgress_) engine::Preferences::SetInt(ID, value ? 1 : 0);
  onePlace = value;
}

void AI_Controller::RestartAfterEnable() {
  StateChanger(AI_State::Wait);
  ChangeMaterials(defaultMaterial);
  if (animator) animator->enabled(true);
  if (busyObj) busyObj->SetActive(false);
}

void AI_Controller::ChangeMaterials(const std::shared_ptr<engine::Material>& newMaterial) {
  engine::MeshRenderer* renderer = changebleRenderer.get();
  // With no material given, the renderer keeps its present look.
  if (!renderer || !newMaterial) return;
  // A copy of all its properties: the stunned look must not tint every
  // renderer that shares the material file.
  renderer->sharedMaterial = std::make_shared<engine::Material>(*newMaterial);
}

void AI_Controller::StopRoutineIf(engine::RoutineHandle& handle) {
  if (handle) StopRoutine(handle);
  handle = {};
}

engine::Vector3 AI_Controller::Position() const {
  return transform().position();
}

void AI_Controller::Complain(const std::string& fault) {
  engine::Debug::Log("AI character '" + gameObject().name() + "': " + fault);
}

}  // namespace game
