#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"

namespace engine {

// One named action (Jump, Crouch...) and what presses it. A press is handed to
// the first of `buttons` that is shown, exactly as a tap on it would be, so the
// game hears of it only through that button's own events.
struct ActionBinding {
  std::string name;
  std::vector<Key> keys;
  std::vector<MouseButton> mouseButtons;  // count only while the mouse is captured
  std::vector<GamepadButton> gamepadButtons;
  // Names (or paths such as "Mask/JumpBtn") of the interface buttons that take
  // the press, in order of preference: a pair such as Crouch and Stand Up, of
  // which only one is shown at a time, lists both.
  std::vector<std::string> buttons;
};

struct AxisKeys {
  std::vector<Key> positive, negative;
};

// Everything in data/input.json. Default values are the ones the game ships
// with, for the fields a file leaves out.
struct InputBindings {
  AxisKeys horizontal{{Key::D, Key::Right}, {Key::A, Key::Left}};
  AxisKeys vertical{{Key::W, Key::Up}, {Key::S, Key::Down}};
  // Keys ramp the smoothed axes (GetAxis) towards ±1 at `keyboardSensitivity`
  // units per second and back to 0 at `keyboardGravity`; with `keyboardSnap`
  // a reversal starts from 0 instead of crawling through it.
  float keyboardSensitivity = 3;
  float keyboardGravity = 3;
  bool keyboardSnap = true;
  // Stick deflections below this read as zero; the rest is rescaled to 0..1
  // so the stick still reaches every speed.
  float gamepadDeadZone = 0.2f;
  // Right-stick look, in pixels of look-pad movement per second at full tilt.
  float gamepadLookSpeed = 900;
  // Multipliers from mouse and finger pixels to look-pad pixels.
  float mouseLookScale = 1;
  float touchLookScale = 1;
  // Holding this mouse button turns the view with the mouse when the window
  // has not captured it.
  MouseButton lookMouseButton = MouseButton::Right;
  std::vector<ActionBinding> actions;

  const ActionBinding* FindAction(std::string_view name) const;
};

// Reads bindings from JSON text. Unknown fields, key names and button names
// are errors: the returned text names the file (`source`), the action and the
// offending name; on error `out` is left untouched. Returns "" on success.
std::string ParseInputBindings(std::string_view json, std::string_view source, InputBindings& out);
// The same from a file; a missing or unreadable file is an error of its own.
std::string LoadInputBindings(const std::filesystem::path& path, InputBindings& out);

}  // namespace engine
