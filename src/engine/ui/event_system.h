#pragma once

#include <map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class GameObject;
class UiService;

// Routes pointers to interface elements. Each pointer (every finger, the
// mouse, each key's virtual pointer) is followed on its own, so a thumb on
// the joystick, another on the look pad and a third on a button all work at
// once. A press goes to the topmost raycast target under the pointer and
// from there up to the first object that handles it; a target with no handler
// above it (a full-screen blocker) swallows the press.
class EventSystem : public PointerSink {
 public:
  explicit EventSystem(UiService& ui) : ui_(ui) {}

  // Pixels a pointer must move before a press becomes a drag.
  float dragThreshold = 10;

  void OnPointer(const PointerEvent& event) override;

  // The object a pointer is pressing now, or none.
  GameObject* pressedBy(int pointerId) const;
  // Forgets every pointer without telling anyone (the scene went away).
  void Reset() { pointers_.clear(); }

 private:
  struct PointerState {
    PointerEventData data;
    bool down = false;
    Ref<GameObject> press, click, drag;
    std::vector<Ref<GameObject>> hovered;  // mouse only: the objects it is over
  };

  void Down(PointerState& s);
  void Move(PointerState& s, Vector2 p);
  void Up(PointerState& s, bool cancelled);
  void UpdateHover(PointerState& s);
  GameObject* ObjectUnder(Vector2 p) const;

  UiService& ui_;
  std::map<int, PointerState> pointers_;
};

}  // namespace engine
