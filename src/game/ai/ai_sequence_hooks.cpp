#include "game/ai/ai_sequence_hooks.h"

#include "engine/core/game_object.h"
#include "game/hud/canvas_ui_controller.h"

namespace game {

void AISequenceHooks::MakePhoto() {
  if (CanvasUIController* hud = CanvasUIController::Instance()) hud->MakePhoto();
}

// The world items are not in the game yet: nothing is a trap.
bool AISequenceHooks::IsElectromagneticTrap(engine::GameObject&) {
  return false;
}

// The traps are not in the game yet.
void AISequenceHooks::TrapDeactivator(engine::GameObject&) {}

}  // namespace game
