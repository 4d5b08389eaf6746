// Sight's side of the state machine: the glance, the pursuit and losing the
// player, and the wait between patrol walks.
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"

namespace game {

using engine::Wait;

engine::Routine AI_Controller::WaitingLatencyCor() {
  co_await Wait::Seconds(engine::Random::Range(0.75f * waitingInterval, 1.25f * waitingInterval));
  NextStateGenerator();
}

void AI_Controller::PlayerDetected() {
  AIDataAboutPlayer* data = AIDataAboutPlayer::Instance();
  if (data && data->CathchUpInProcess()) {
    onTarget = false;
    return;
  }
  onTarget = true;
  if (onePlace) return;
  if (brakeInProcess) {
    tempDestinationPoint = lastSightPosition;
    return;
  }
  if (aiType == AI_Type::Neutral || aiType == AI_Type::Friend) return;
  if (aiState == AI_State::Pursuit || aiState == AI_State::Busy || aiState == AI_State::Seek ||
      aiState == AI_State::Catch || !TriggerReactionController::indoor())
    return;
  if (aiState == AI_State::Wait) StopRoutineIf(waitingLatencyCor);
  StopRoutineIf(seekCor);
  seekCor = StartRoutine(SeekCor());
}

void AI_Controller::PlayerLost() {
  onTarget = false;
}

engine::Routine AI_Controller::SeekCor() {
  // This first part runs inside StartRoutine, before seekCor names this
  // routine, so the change to Seek cannot stop it.
  StateChanger(AI_State::Seek);
  co_await Wait::Seconds(seekingInterval);
  // The changes below stop the seek routine, which is this one: forget it.
  seekCor = {};
  if (onTarget) {
    StateChanger(AI_State::Pursuit);
    AlertListed();
    StopRoutineIf(afterPursuitSeekCor_);
    afterPursuitSeekInProcess = false;
  } else {
    StateChanger(AI_State::Run, lastSightPosition);
    AlertListed();
  }
}

void AI_Controller::AlertListed() {
  for (const engine::Ref<AI_Controller>& other : sendStartPursuitMassageControllers) {
    AI_Controller* c = other.get();
    if (c && c != this && c->State() != AI_State::Pursuit)
      c->StateChanger(AI_State::Run, lastSightPosition);
  }
}

engine::Routine AI_Controller::AfterPursuitSeek() {
  if (aiState == AI_State::Busy || aiState == AI_State::Catch) co_return;
  afterPursuitSeekInProcess = true;
  co_await Wait::Seconds(1);
  // The change below stops this routine's handle: forget it first.
  afterPursuitSeekCor_ = {};
  if (!onTarget) StateChanger(AI_State::Run, lastSightPosition);
  afterPursuitSeekInProcess = false;
}

void AI_Controller::StopPursuit() {
  if (aiType == AI_Type::Enemy && (aiState == AI_State::Seek || aiState == AI_State::Pursuit))
    StateChanger(AI_State::Wait);
}

}  // namespace game
