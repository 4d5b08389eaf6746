#pragma once

#include <cstdint>

namespace engine {

// The kinds of device a player can use; what the interface shows may follow
// the last one used (key labels for a keyboard player, none for touch).
enum class InputDevice : std::uint8_t { None, Touch, Mouse, Keyboard, Gamepad };

}  // namespace engine
