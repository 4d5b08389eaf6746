#pragma once

#include <cstdint>

#include "engine/input/key.h"
#include "engine/math/vector2.h"

namespace engine {

enum class InputEventType : std::uint8_t {
  TouchDown,          // a finger touched the screen at `position`
  TouchMove,          // finger `finger` moved to `position`
  TouchUp,            // finger `finger` left the screen at `position`
  MouseDown,          // `button` pressed with the pointer at `position`
  MouseUp,            // `button` released at `position`
  MouseMove,          // the pointer moved to `position` by `delta`
  KeyDown,            // `key` went down (the window drops its auto-repeats)
  KeyUp,              // `key` went up
  GamepadAxisMoved,   // `axis` of pad `device` now reads `value`
  GamepadButtonDown,  // `gamepadButton` of pad `device` went down
  GamepadButtonUp,    // `gamepadButton` of pad `device` went up
  GamepadRemoved,     // pad `device` is gone: its sticks and buttons read as released
  FocusLost,          // the window lost focus: every finger, key and button is released
};

// One raw event from a device, as the window (or a test, or a scripted player)
// hands it to the input layer. Positions are screen pixels with the origin at
// the lower left and y growing upwards, the interface's own convention; the
// window flips its top-left coordinates before pushing. Fields that an event
// type does not name are ignored.
struct InputEvent {
  InputEventType type = InputEventType::FocusLost;
  std::int32_t finger = 0;  // touch: id of the finger, stable while it is down
  std::int32_t device = 0;  // gamepad: id of the pad
  Vector2 position;         // touch and mouse: screen pixels
  Vector2 delta;            // mouse move: pixels moved (x right, y up)
  // Mouse events: the window holds the mouse captured (relative mode). The
  // position is then meaningless, motion only turns the view, and the
  // buttons act as bound keys instead of pointing at the interface.
  bool captured = false;
  MouseButton button = MouseButton::Left;
  Key key = Key::None;
  GamepadAxis axis = GamepadAxis::LeftX;
  GamepadButton gamepadButton = GamepadButton::South;
  float value = 0;  // gamepad axis value: sticks −1..1 (y up), triggers 0..1

  static InputEvent TouchDown(int finger, Vector2 p) {
    return Touch(InputEventType::TouchDown, finger, p);
  }
  static InputEvent TouchMove(int finger, Vector2 p) {
    return Touch(InputEventType::TouchMove, finger, p);
  }
  static InputEvent TouchUp(int finger, Vector2 p) {
    return Touch(InputEventType::TouchUp, finger, p);
  }
  static InputEvent MouseDown(MouseButton b, Vector2 p, bool captured = false) {
    InputEvent e;
    e.type = InputEventType::MouseDown;
    e.button = b;
    e.position = p;
    e.captured = captured;
    return e;
  }
  static InputEvent MouseUp(MouseButton b, Vector2 p, bool captured = false) {
    InputEvent e;
    e.type = InputEventType::MouseUp;
    e.button = b;
    e.position = p;
    e.captured = captured;
    return e;
  }
  static InputEvent MouseMove(Vector2 p, Vector2 d, bool captured = false) {
    InputEvent e;
    e.type = InputEventType::MouseMove;
    e.position = p;
    e.delta = d;
    e.captured = captured;
    return e;
  }
  static InputEvent KeyDown(Key k) {
    InputEvent e;
    e.type = InputEventType::KeyDown;
    e.key = k;
    return e;
  }
  static InputEvent KeyUp(Key k) {
    InputEvent e;
    e.type = InputEventType::KeyUp;
    e.key = k;
    return e;
  }
  static InputEvent PadAxis(GamepadAxis a, float v, int device = 0) {
    InputEvent e;
    e.type = InputEventType::GamepadAxisMoved;
    e.axis = a;
    e.value = v;
    e.device = device;
    return e;
  }
  static InputEvent PadButton(GamepadButton b, bool down, int device = 0) {
    InputEvent e;
    e.type = down ? InputEventType::GamepadButtonDown : InputEventType::GamepadButtonUp;
    e.gamepadButton = b;
    e.device = device;
    return e;
  }
  static InputEvent LostFocus() {
    InputEvent e;
    e.type = InputEventType::FocusLost;
    return e;
  }
  static InputEvent PadRemoved(int device) {
    InputEvent e;
    e.type = InputEventType::GamepadRemoved;
    e.device = device;
    return e;
  }

 private:
  static InputEvent Touch(InputEventType t, int finger, Vector2 p) {
    InputEvent e;
    e.type = t;
    e.finger = finger;
    e.position = p;
    return e;
  }
};

}  // namespace engine
