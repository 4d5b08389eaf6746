/*
 * Tells the player's body whether it stands in a ladder's end zone. Enter and exit both go through
 * Mark, which sets flags on the shared FPSAnimatorController; its climbing loop tests them before
 * stepping off.
 */
#include "game/player/ladder_trigger.h"

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "engine/physics/collider.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LadderTrigger, "LadderTrigger") {
  t.Field("topTrigger", &LadderTrigger::topTrigger)
      .Field("bottomTrigger", &LadderTrigger::bottomTrigger);
}

void LadderTrigger::OnTriggerEnter(engine::Collider& other) {
  Mark(other, true);
}

void LadderTrigger::OnTriggerExit(engine::Collider& other) {
  Mark(other, false);
}

void LadderTrigger::Mark(engine::Collider& other, bool inside) {
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  // Only the player's own colliders count: not its outline helper, not a guard.
  if (!body || &other.gameObject() != body->PlayerObject()) return;
  // A volume writes only the flag of its own end, so leaving the bottom zone never clears the top
  // flag.
  if (topTrigger) body->InTopLadderTrigger = inside;
  if (bottomTrigger) body->InBottomLadderTrigger = inside;
}

}  // namespace game
