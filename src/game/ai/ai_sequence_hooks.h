#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Where the catch and the stun meet other parts of the game: the HUD's photo
// flash, the world items' definitions and the traps. Kept apart so that the
// state machine's files need none of those headers.
struct AISequenceHooks {
  // CanvasUIController.MakePhoto(): the screen flash of a catch.
  static void MakePhoto();
  // The object carries an InventoryItemObject whose definition is an electromagnetic trap.
  static bool IsElectromagneticTrap(engine::GameObject& object);
  // LightingExplosionHelper.TrapDeactivator() of the trap that stunned a character.
  static void TrapDeactivator(engine::GameObject& trap);
};

}  // namespace game
