#pragma once

#include <cstdint>

#include "engine/math/vector2.h"

namespace engine {

enum class PointerPhase : std::uint8_t {
  Down,    // the pointer started pressing at `position`
  Move,    // it moved (pressed or, for the mouse, hovering)
  Up,      // it stopped pressing at `position`
  Cancel,  // it was taken away (focus lost): released without a click
};

// One pointer's step, as the interface's event system receives it. Every
// finger is its own pointer, so several can press different elements at once.
struct PointerEvent {
  PointerPhase phase = PointerPhase::Move;
  std::int32_t pointerId = 0;
  Vector2 position;  // screen pixels, origin lower left, y up
};

// Pointer ids: fingers use their own (non-negative) ids; the mouse is one
// pointer; bound keys press interface buttons through virtual pointers of
// their own so that a key and a finger never share a press.
constexpr std::int32_t kMousePointerId = -1;
constexpr std::int32_t VirtualPointerId(int index) {
  return -1000 - index;
}

// Whatever takes pointer events: the interface's event system.
class PointerSink {
 public:
  virtual ~PointerSink() = default;
  virtual void OnPointer(const PointerEvent& event) = 0;
};

}  // namespace engine
