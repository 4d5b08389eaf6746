/*
 * Keeps the one hook table, built on the first call so that static initialisers in other .cpp
 * files can fill it in whatever order they run.
 */
#include "game/story/story_hooks.h"

namespace game {

StoryHooks& StoryHooks::Get() {
  static StoryHooks hooks;
  return hooks;
}

}  // namespace game
