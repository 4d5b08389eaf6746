#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A pressable element. While interactable it raises onPointerDown when a
// pointer presses it, onPointerUp when that pointer lets go, and onClick when
// it lets go over the button; while not interactable it raises nothing.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
