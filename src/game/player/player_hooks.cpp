/*
 * Shares one hooks object, built on first call, so static initialisers may fill it in any order.
 */
#include "game/player/player_hooks.h"

namespace game {

PlayerHooks& PlayerHooks::Get() {
  static PlayerHooks hooks;
  return hooks;
}

}  // namespace game
