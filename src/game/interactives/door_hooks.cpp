#include "game/interactives/door_hooks.h"

namespace game {

DoorHooks& DoorHooks::Get() {
  static DoorHooks hooks;
  return hooks;
}

}  // namespace game
