#pragma once

#include "engine/core/component.h"

namespace game {

// Hands the player control when the game scene starts. The storyline decides
// that (it plays the intro of a new game first); until the storyline is part of
// the game, the game scene carries this instead.
class PlayerControlAtStart : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
