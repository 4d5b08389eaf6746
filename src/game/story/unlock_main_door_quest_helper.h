#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class AutomaticDoorSystem;

// Opens the way to the finale when an authored event calls QuestSettings: the main
// door opens to the player, something in the way goes, and the final trigger appears.
class UnlockMainDoorQuestHelper : public engine::Component {
 public:
  engine::Ref<AutomaticDoorSystem> automaticDoor;
  engine::Ref<engine::GameObject> objectForDisable;
  engine::Ref<engine::GameObject> finalTrigger;

  void QuestSettings();
};

}  // namespace game
