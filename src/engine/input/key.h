#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Keyboard keys the game can bind. The window maps its scancodes onto these
// (by position, so WASD stays WASD on any layout).
enum class Key : std::uint8_t {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Space,
  Enter,
  Escape,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  Up,
  Down,
  Left,
  Right,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  // The number pad's digits, apart from the main row's so either can be bound.
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  Delete,
  Count
};

// Mouse buttons. While the mouse is captured by the window they can be bound
// like keys; otherwise the left button is a pointer on the interface.
enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

// Gamepad sticks and triggers. Stick values are −1..1 with y up (pushed
// forward is positive); triggers are 0..1.
enum class GamepadAxis : std::uint8_t {
  LeftX,
  LeftY,
  RightX,
  RightY,
  LeftTrigger,
  RightTrigger,
  Count
};

// Gamepad buttons, named by position (South is A on most pads). The triggers
// also count as buttons once pulled past half way.
enum class GamepadButton : std::uint8_t {
  South,
  East,
  West,
  North,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  LeftTrigger,
  RightTrigger,
  Count
};

// The names used in data/input.json ("W", "Space", "LeftCtrl", "Num1", "Keypad1", "F1";
// "MouseLeft"; "South" or "A", "Start", "LeftTrigger"). Lookup is exact.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);
std::string_view MouseButtonName(MouseButton button);
std::optional<MouseButton> MouseButtonFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

}  // namespace engine
