#pragma once

#include "engine/core/component.h"
#include "game/framework/singletone.h"

namespace game {

// Keeps the play-time counter GameTime running while the game scene plays: one
// second added at once and then every second of unpaused game time.
class StartPoint : public Singletone<StartPoint> {
 public:
  int gameTime = 0;

  void Start() override;
  void GameTimer();
};

}  // namespace game
