/*
 * Switches groups of characters on and off as the player moves between street and buildings. The
 * two events of TriggerReactionController, listened to only while this component is enabled, each
 * start a routine that wakes one side at once, waits waitingTime seconds and then deactivates the
 * other. Both handlers cancel earlier routines first, so at most one delayed sleep is pending.
 */
#include "game/ai/ai_optimizer.h"

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "game/ai/ai_controller.h"
#include "game/ai/trigger_reaction_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AI_Optimizer, "AI_Optimizer") {
  t.Field("streetChars", &AI_Optimizer::streetChars)
      .Field("Jo", &AI_Optimizer::Jo)
      .Field("dronesEnemy", &AI_Optimizer::dronesEnemy)
      .Field("TSeries", &AI_Optimizer::TSeries)
      .Field("droids", &AI_Optimizer::droids)
      .Field("waitingTime", &AI_Optimizer::waitingTime)
      .Op("DisableALLAI", &AI_Optimizer::DisableALLAI);
}

namespace {

// Woken characters start over from Wait with their normal look.
void Wake(engine::GameObject* character) {
  if (!character) return;
  character->SetActive(true);
  // The object is activated before its controller restarts. Characters still awake, because the
  // player came back within the delay, are restarted as well.
  if (AI_Controller* c = character->GetComponent<AI_Controller>()) c->RestartAfterEnable();
}

void Wake(const AI_Optimizer::ObjectList& list) {
  for (const auto& character : list) Wake(character.get());
}

void Sleep(engine::GameObject* character) {
  if (character) character->SetActive(false);
}

void Sleep(const AI_Optimizer::ObjectList& list) {
  for (const auto& character : list) Sleep(character.get());
}

}  // namespace

void AI_Optimizer::OnEnable() {
  TriggerReactionController::e_PlayerIndoor.Subscribe(this, &AI_Optimizer::IndoorReaction);
  TriggerReactionController::e_PlayerOutdoor.Subscribe(this, &AI_Optimizer::OutdoorReaction);
}

void AI_Optimizer::OnDisable() {
  TriggerReactionController::e_PlayerIndoor.Unsubscribe(this, &AI_Optimizer::IndoorReaction);
  TriggerReactionController::e_PlayerOutdoor.Unsubscribe(this, &AI_Optimizer::OutdoorReaction);
}

// Without this, leaving a building at second 0 and returning at second 4 with a delay of 10 would
// let the old routine switch off the indoor characters at second 10, around the player.
void AI_Optimizer::StopReactions() {
  if (indoorReactionCor) StopRoutine(indoorReactionCor);
  if (outdoorReactionCor) StopRoutine(outdoorReactionCor);
  indoorReactionCor = {};
  outdoorReactionCor = {};
}

void AI_Optimizer::IndoorReaction() {
  StopReactions();
  indoorReactionCor = StartRoutine(IndoorReactionCor());
}

void AI_Optimizer::OutdoorReaction() {
  StopReactions();
  outdoorReactionCor = StartRoutine(OutdoorReactionCor());
}

engine::Routine AI_Optimizer::IndoorReactionCor() {
  Wake(dronesEnemy);
  Wake(TSeries);
  Wake(droids);
  Wake(Jo.get());
  co_await engine::Wait::Seconds(waitingTime);
  Sleep(streetChars);
}

engine::Routine AI_Optimizer::OutdoorReactionCor() {
  Wake(streetChars);
  co_await engine::Wait::Seconds(waitingTime);
  Sleep(dronesEnemy);
  Sleep(TSeries);
  Sleep(droids);
  Sleep(Jo.get());
}

// The event subscriptions stay, so a later indoor or outdoor event wakes its group again.
void AI_Optimizer::DisableALLAI() {
  StopReactions();
  Sleep(dronesEnemy);
  Sleep(TSeries);
  Sleep(droids);
  Sleep(Jo.get());
  Sleep(streetChars);
}

}  // namespace game
