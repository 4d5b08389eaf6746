#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_event.h"

namespace game {

class AutomaticDoorSystem;

// A volume in front of a door the player may not go through yet: walking into it while
// the door is still locked to the player and the checked quest is under way raises the
// authored event (a line of dialog, a quest). It stays armed.
class LeaveQuestHelper : public engine::Component {
 public:
  std::string CheckedActiveQuest;
  engine::Ref<AutomaticDoorSystem> automaticDoor;
  engine::UiEvent<> startQuestEvent;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
