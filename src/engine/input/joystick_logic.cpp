/*
 * Turns finger positions in pixels into a stick deflection or a look movement, ignoring drags that
 * come without a press.
 */
#include "engine/input/joystick_logic.h"

#include <algorithm>

namespace engine {

void JoystickLogic::Press(Vector2 center, Vector2 finger) {
  pressed_ = true;
  center_ = center;
  finger_ = finger;
}

void JoystickLogic::Drag(Vector2 finger) {
  if (pressed_) finger_ = finger;
}

void JoystickLogic::Release() {
  pressed_ = false;
  finger_ = center_;
}

Vector2 JoystickLogic::Clamped() const {
  // Negated so that a NaN range is turned away along with zero and negative ones before the
  // division.
  if (!pressed_ || !(settings_.range > 0)) return {};
  Vector2 v = (finger_ - center_) / settings_.range;
  return {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
}

Vector2 JoystickLogic::value() const {
  Vector2 v = Clamped();
  // The length is tested after clamping: with range 100 and dead zone 0.1, offset (6, 6) gives
  // about 0.085 and reads zero.
  if (v.magnitude() < settings_.deadZone) return {};
  return v;
}

void LookPadLogic::Press(Vector2 finger) {
  pressed_ = true;
  last_ = finger;
}

Vector2 LookPadLogic::Drag(Vector2 finger) {
  if (!pressed_) return {};
  Vector2 moved = finger - last_;
  last_ = finger;
  return moved;
}

Vector2 LookPadLogic::Release(Vector2 finger) {
  Vector2 moved = Drag(finger);
  pressed_ = false;
  return moved;
}

}  // namespace engine
