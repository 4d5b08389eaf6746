#pragma once

#include "engine/math/vector2.h"

namespace engine {

// The arithmetic of an on-screen joystick: the finger's offset from the
// stick's centre, read as −1..1 per axis. Kept apart from the component so the
// numbers can be checked without a scene.
class JoystickLogic {
 public:
  struct Settings {
    // Offset in pixels that reads as a full deflection on an axis.
    float range = 100;
    // Deflections shorter than this fraction of the range read as zero, so a
    // resting thumb does not creep the player forward.
    float deadZone = 0.1f;
  };

  JoystickLogic() = default;
  explicit JoystickLogic(Settings s) : settings_(s) {}

  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }

  // A finger went down at `finger`; the stick rests at `center` (the zone's
  // centre, or the touch point itself for a floating stick).
  void Press(Vector2 center, Vector2 finger);
  void Drag(Vector2 finger);
  // The finger left: the value returns to zero.
  void Release();

  bool pressed() const { return pressed_; }
  Vector2 center() const { return center_; }
  // −1..1 per axis (each axis clamped on its own, so a corner reads (1, 1));
  // zero while released or inside the dead zone.
  Vector2 value() const;
  // The knob's offset from the centre in pixels, for drawing the knob.
  Vector2 knobOffset() const { return Clamped() * settings_.range; }

 private:
  Vector2 Clamped() const;

  Settings settings_;
  bool pressed_ = false;
  Vector2 center_, finger_;
};

// The look pad: the finger's movement in pixels, step by step. Each step's
// movement is what the look axes gather for the frame.
class LookPadLogic {
 public:
  void Press(Vector2 finger);
  // The movement since the previous step (zero while not pressed).
  Vector2 Drag(Vector2 finger);
  // Movement made just before the finger left still counts.
  Vector2 Release(Vector2 finger);
  bool pressed() const { return pressed_; }

 private:
  bool pressed_ = false;
  Vector2 last_;
};

}  // namespace engine
