#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Where the catch and the stun meet parts of the game that join it later: the
// HUD's photo flash, the inventory's item definitions and the traps. Each
// calls the part when it is in the game; until then it does without it (no
// flash, no object counts as a trap).
struct AISequenceHooks {
  // CanvasUIController.MakePhoto(): the screen flash of a catch.
  static void MakePhoto();
  // The object carries an InventoryItemObject whose definition is an electromagnetic trap.
  static bool IsElectromagneticTrap(engine::GameObject& object);
  // LightingExplosionHelper.TrapDeactivator() of the trap that stunned a character.
  static void TrapDeactivator(engine::GameObject& trap);
};

}  // namespace game
