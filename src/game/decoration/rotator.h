#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace game {

// Spins its object about one of its own axes at a steady speed: a fan, a
// turning sign, a radar dish on a roof. Runs on game time, so a paused game
// stops it, unless `unscaledTime` asks for real time (a menu's props).
class Rotator : public engine::Component {
 public:
  engine::Vector3 axis{0, 1, 0};  // in the object's own space; need not be unit length
  float degreesPerSecond = 90;    // positive turns clockwise seen from the axis' tip
  bool unscaledTime = false;

  void Update() override;
};

}  // namespace game
