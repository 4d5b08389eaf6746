#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/joystick_logic.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/not_copied.h"

namespace engine {

class RectTransform;

// The on-screen joystick: put it on an interface element (with an image as
// its touch zone). The finger that presses the zone steers the "Horizontal"
// and "Vertical" axes by its offset from the zone's centre until it lifts;
// other fingers pressing the zone meanwhile are ignored.
class OnScreenJoystick : public Component,
                         public IPointerDownHandler,
                         public IInitializePotentialDragHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
 public:
  // Offset, in canvas units, that reads as a full deflection.
  float movementRange = 100;
  // Fraction of the range that reads as rest.
  float deadZone = 0.1f;
  // Centre the stick where the finger lands instead of at the zone's centre.
  bool floating = false;
  // Optional knob: a child anchored at the zone's centre, moved to show the deflection.
  Ref<RectTransform> knob;

  Vector2 value() const { return state_->logic.value(); }
  bool held() const { return state_->pointerId != kNone; }

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;

 private:
  static constexpr int kNone = -2147483647 - 1;
  void Report();
  float PixelsPerUnit() const;

  struct State {
    JoystickLogic logic;
    int pointerId = kNone;
  };
  NotCopied<State> state_;
};

// The look pad: an interface element (usually an invisible image over the
// right part of the screen) whose fingers' movement becomes the look axes
// "m_Horizontal" and "m_Vertical", in pixels per frame. Several fingers may
// look at once; their movements add up.
class LookPad : public Component,
                public IPointerDownHandler,
                public IInitializePotentialDragHandler,
                public IDragHandler,
                public IPointerUpHandler {
 public:
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;

 private:
  struct Finger {
    int id;
    LookPadLogic logic;
  };
  LookPadLogic* Find(int id);
  NotCopied<std::vector<Finger>> fingers_;
};

}  // namespace engine
