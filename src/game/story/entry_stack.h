#pragma once

#include "engine/core/component.h"

namespace game {

// Keeps the active children of its object one under another from the top, `spacing`
// apart, so the help panel's entries never overlap however many quests are under way.
// The interface toolkit has no layout groups; this is the one list that needs one.
class EntryStack : public engine::Component {
 public:
  float spacing = 12;
  float topPadding = 0;

  void LateUpdate() override;
  // Places the children now (also what every LateUpdate does).
  void Arrange();
};

}  // namespace game
