#pragma once

#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

// The body walking itself onto (or off) a ladder: every frame it slides towards
// a point at 2 m/s until it is within 5 cm, then turns to the point's heading at
// 2 radians a second until within 2 degrees. Each half gives up after 3 seconds
// and places the body on the point exactly, so a blocked or far point can never
// hold the climb for longer than 6 seconds.
class LadderApproach {
 public:
  static constexpr float kSpeed = 2;         // metres per second
  static constexpr float kTurnSpeed = 2;     // radians per second
  static constexpr float kReach = 0.05f;     // metres
  static constexpr float kAlignDegrees = 2;  // degrees
  static constexpr float kTimeLimit = 3;     // seconds per half

  explicit LadderApproach(engine::Ref<engine::Transform> point) : point_(point) {}

  // One frame of `deltaTime` seconds. True once the body stands on the point
  // facing its way (or the point is gone).
  bool Step(engine::Transform& body, float deltaTime);

 private:
  enum class Phase { Move, Turn, Done };
  engine::Ref<engine::Transform> point_;
  Phase phase_ = Phase::Move;
  float timer_ = 0;
};

}  // namespace game
