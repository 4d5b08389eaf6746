#pragma once

#include <cstdint>
#include <string>

#include "engine/input/input_event.h"

namespace engine {

// One piece of input handed to the input system from outside: a device event, or one of the
// scripted calls (an axis held or let go, an action pressed or released). What a recorder
// writes down, and what a replay hands back through InputSystem::Apply.
struct InputCall {
  enum class Kind : std::uint8_t {
    Event,
    SetAxis,
    ClearAxis,
    ClearAxes,
    PressAction,
    ReleaseAction
  };
  Kind kind = Kind::Event;
  InputEvent event;  // Event
  std::string name;  // the axis or action, for the scripted kinds that name one
  float value = 0;   // SetAxis
};

// Told of every call as the input system takes it (see InputSystem::SetTap).
class InputTap {
 public:
  virtual ~InputTap() = default;
  virtual void OnInput(const InputCall& call) = 0;
};

}  // namespace engine
