#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/vector3.h"

namespace testing_support {

// Degrees in [-180, 180].
inline float WrapDegrees(float degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees < -180) degrees += 360;
  return degrees;
}

// Deflects the look pad for one frame so that the view `eye` turns toward `target` (and tilts
// toward it, or back to level when `tilt` is false), half the way a frame at two degrees a unit
// of the pad, as a player's thumb would. Returns the turn and tilt still to go, in degrees.
inline float PushLookPadToward(const engine::Transform& eye, engine::Vector3 target, bool tilt) {
  constexpr float kRad2Deg = 57.29578f;
  const engine::Vector3 fwd = eye.forward(), to = target - eye.position();
  const float yaw =
      WrapDegrees(std::atan2(to.x, to.z) * kRad2Deg - std::atan2(fwd.x, fwd.z) * kRad2Deg);
  const float flatTo = std::sqrt(to.x * to.x + to.z * to.z);
  const float flatFwd = std::sqrt(fwd.x * fwd.x + fwd.z * fwd.z);
  const float level = -std::atan2(fwd.y, flatFwd) * kRad2Deg;
  const float pitch = tilt ? std::atan2(to.y, flatTo) * kRad2Deg + level : level;
  engine::Input::SetAxis("m_Horizontal", std::clamp(yaw / 4, -6.0f, 6.0f));
  engine::Input::SetAxis("m_Vertical", std::clamp(pitch / 4, -6.0f, 6.0f));
  return std::max(std::fabs(yaw), std::fabs(pitch));
}

inline void ReleaseLookPad() {
  engine::Input::ClearAxis("m_Horizontal");
  engine::Input::ClearAxis("m_Vertical");
}

}  // namespace testing_support
