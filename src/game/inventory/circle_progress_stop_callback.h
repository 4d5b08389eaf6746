#pragma once

#include <functional>

namespace game {

// What the HUD's progress circle calls when it is stopped: the fill it had
// reached, 0 to 1. The charged throw is one (the fill scales the impulse).
using CircleProgressStopCallback = std::function<void(float fill)>;

}  // namespace game
