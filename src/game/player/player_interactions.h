#pragma once

#include "game/framework/singletone.h"

namespace game {

// Carries out the presses of the HUD: Interact uses what the view centre
// targets; Use, Shoot and Reload use what the hands hold.
class PlayerInteractions : public Singletone<PlayerInteractions> {
 public:
  // Uses the targeted interactive object; with none targeted nothing happens.
  void UseInteractiveObject();
  // Uses the usable item in the hands; with empty hands nothing happens.
  void UseInventoryUsableObject();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
