/*
 * Gives the player control at scene start by clearing the body's control-disabled state; with no
 * body in the scene it logs that and changes nothing.
 */
#include "game/player/player_control_at_start.h"

#include "engine/core/log.h"
#include "engine/data/register.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayerControlAtStart, "PlayerControlAtStart") {}

void PlayerControlAtStart::Start() {
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  if (!body) {
    engine::Debug::Log("PlayerControlAtStart: no FPSAnimatorController in the scene");
    return;
  }
  body->SetControlDisabled(false);
  engine::Debug::Log("No storyline yet: the player has control from the start (no intro)");
}

}  // namespace game
