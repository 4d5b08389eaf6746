/*
 * Notes when a collider belongs to the player and hands that flag to
 * TriggerReactionController::indoor when PlayerFinded is called.
 */
#include "game/ai/trigger_player_check.h"

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(TriggerPlayerCheck, "TriggerPlayerCheck") {
  t.Op("PlayerFinded", &TriggerPlayerCheck::PlayerFinded);
}

bool IsPlayerBody(const engine::Collider& collider) {
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  // Without a player instance, no collider counts as the player's.
  if (!body) return false;
  const engine::GameObject* player = &body->gameObject();
  if (&collider.gameObject() == player) return true;
  // A collider on another object still counts if its attached rigidbody sits on the player's
  // object.
  const engine::Rigidbody* rb = collider.attachedRigidbody();
  return rb && &rb->gameObject() == player;
}

void TriggerPlayerCheck::PlayerFinded() {
  TriggerReactionController::indoor(playerFinded);
}

void TriggerPlayerCheck::NoteBody(engine::Collider& other) {
  // Other bodies leave the flag as it is.
  if (IsPlayerBody(other)) playerFinded = true;
}

}  // namespace game
