/*
 * Routes quest calls to the Storyline, which is looked up on each call, so a hook holds no pointer
 * to an old instance.
 */
#include "game/interactives/door_hooks.h"

#include "game/story/storyline.h"

namespace game {

DoorHooks DoorHooks::Defaults() {
  DoorHooks hooks;
  hooks.startQuest = [](const std::string& name) {
    if (Storyline* story = Storyline::Instance()) story->StartQuest(name, false, false, "");
  };
  hooks.finishQuest = [](const std::string& name) {
    if (Storyline* story = Storyline::Instance()) story->FinishQuest(name);
  };
  hooks.isInCompletedeQuests = [](const std::string& name) {
    Storyline* story = Storyline::Instance();
    return story && story->IsInCompletedeQuests(name);
  };
  return hooks;
}

// Returns the one shared table by reference, so a replaced entry reaches later callers too.
DoorHooks& DoorHooks::Get() {
  static DoorHooks hooks = Defaults();
  return hooks;
}

}  // namespace game
