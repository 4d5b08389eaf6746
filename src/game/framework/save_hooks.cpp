#include "game/framework/save_hooks.h"

namespace game {

SaveHooks& SaveHooks::Get() {
  static SaveHooks hooks;
  return hooks;
}

}  // namespace game
