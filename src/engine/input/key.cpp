/*
 * Translates keys, mouse buttons and gamepad buttons to and from their text names. Each enum has a
 * table indexed by its numeric value, and two shared templates do the lookup in either direction.
 * The public functions pick the table and add the few special cases.
 */
#include "engine/input/key.h"

#include <array>

namespace engine {
namespace {

// Entries must stay in the order of the Key enum, since the position is the value. Too many
// entries fail to compile, but too few or swapped ones compile and give empty or wrong names.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "None",      "A",          "B",        "C",         "D",       "E",        "F",
    "G",         "H",          "I",        "J",         "K",       "L",        "M",
    "N",         "O",          "P",        "Q",         "R",       "S",        "T",
    "U",         "V",          "W",        "X",         "Y",       "Z",        "Num0",
    "Num1",      "Num2",       "Num3",     "Num4",      "Num5",    "Num6",     "Num7",
    "Num8",      "Num9",       "Space",    "Enter",     "Escape",  "Tab",      "Backspace",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "Up",
    "Down",      "Left",       "Right",    "F1",        "F2",      "F3",       "F4",
    "F5",        "F6",         "F7",       "F8",        "F9",      "F10",      "F11",
    "F12",       "Keypad0",    "Keypad1",  "Keypad2",   "Keypad3", "Keypad4",  "Keypad5",
    "Keypad6",   "Keypad7",    "Keypad8",  "Keypad9",   "Delete"};

constexpr std::array<std::string_view, static_cast<size_t>(MouseButton::Count)> kMouseNames = {
    "MouseLeft", "MouseRight", "MouseMiddle"};

constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> kPadNames = {
    "South",    "East",      "West",       "North",        "Back",          "Guide",
    "Start",    "LeftStick", "RightStick", "LeftShoulder", "RightShoulder", "DPadUp",
    "DPadDown", "DPadLeft",  "DPadRight",  "LeftTrigger",  "RightTrigger"};

template <class E, size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  // A linear search whose index becomes the enum value: "Space" sits at 37, so it yields
  // Key::Space.
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

template <class E, size_t N>
std::string_view ToName(const std::array<std::string_view, N>& names, E value) {
  auto i = static_cast<size_t>(value);
  // Count and anything beyond it give an empty name instead of reading past the table, such as
  // MouseButton::Count, which is 3.
  return i < N ? names[i] : std::string_view{};
}

}  // namespace

std::string_view KeyName(Key key) {
  return ToName(kKeyNames, key);
}
std::optional<Key> KeyFromName(std::string_view name) {
  // The table does hold "None", so without this test it would come back as a valid key.
  if (name == "None") return std::nullopt;
  return FromName<Key>(kKeyNames, name);
}
std::string_view MouseButtonName(MouseButton b) {
  return ToName(kMouseNames, b);
}
std::optional<MouseButton> MouseButtonFromName(std::string_view name) {
  return FromName<MouseButton>(kMouseNames, name);
}
std::string_view GamepadButtonName(GamepadButton b) {
  return ToName(kPadNames, b);
}
// The letters work one way only: "A" gives South, but South is named "South" again by
// GamepadButtonName.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  // The common face-button letters, for authors used to them.
  if (name == "A") return GamepadButton::South;
  if (name == "B") return GamepadButton::East;
  if (name == "X") return GamepadButton::West;
  if (name == "Y") return GamepadButton::North;
  return FromName<GamepadButton>(kPadNames, name);
}

}  // namespace engine
