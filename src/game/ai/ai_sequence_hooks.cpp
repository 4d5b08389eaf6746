#include "game/ai/ai_sequence_hooks.h"

#include "engine/core/game_object.h"

namespace game {

// The HUD's effects are not in the game yet: a catch has no flash.
void AISequenceHooks::MakePhoto() {}

// The world items are not in the game yet: nothing is a trap.
bool AISequenceHooks::IsElectromagneticTrap(engine::GameObject&) {
  return false;
}

// The traps are not in the game yet.
void AISequenceHooks::TrapDeactivator(engine::GameObject&) {}

}  // namespace game
