#pragma once

#include <cstdint>

#include "engine/math/vector2.h"

namespace engine {

class GameObject;

// What an interface element is told about a pointer (a finger, the mouse, or
// a key pressing a button through a virtual pointer).
struct PointerEventData {
  std::int32_t pointerId = 0;
  Vector2 position;       // screen pixels now
  Vector2 delta;          // moved since the pointer's previous event
  Vector2 pressPosition;  // where the press began
  bool dragging = false;
  // The element the press went to (valid during the call only).
  GameObject* pointerPress = nullptr;
  // Cleared when the press turned into someone else's drag: no click follows.
  bool eligibleForClick = true;
  // A potential-drag handler clears this to get every move at once (a
  // joystick) instead of only after the pointer has moved a little.
  bool useDragThreshold = true;
};

// Elements implement the notifications they want next to their Component
// base. Each goes to the first object, from the topmost raycast target up
// through its parents, that has an active and enabled handler for it.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
// To the element that took the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// When a press is released over the same element that took it.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
// When a press lands on a drag handler, before any movement.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
