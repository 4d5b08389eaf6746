#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

// Starts a list of quests, in order, when an authored event (a button, an animation, a
// timeline) calls StartQuests.
class QuestListStarter : public engine::Component {
 public:
  std::vector<std::string> questNames;  // empty names are passed over

  void StartQuests();
};

}  // namespace game
