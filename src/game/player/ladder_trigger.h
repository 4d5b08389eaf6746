#pragma once

#include "engine/core/component.h"

namespace game {

// A trigger volume at one end of a ladder. While the player's own object is
// inside, the body knows it may step off at that end (`topTrigger` or
// `bottomTrigger`, one of them set per volume in the scene).
class LadderTrigger : public engine::Component {
 public:
  bool topTrigger = false;
  bool bottomTrigger = false;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Mark(engine::Collider& other, bool inside);
};

}  // namespace game
