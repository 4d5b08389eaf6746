/*
 * Registers Button's events as data fields and raises them from the pointer handlers, if the
 * button is interactable.
 */
#include "engine/ui/button.h"

#include "engine/data/register.h"
#include "engine/ui/ui_event_codec.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button, "Button") {
  t.Base<Selectable>()
      .Field("onClick", &Button::onClick)
      .Field("onPointerDown", &Button::onPointerDown)
      .Field("onPointerUp", &Button::onPointerUp);
}

void Button::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  Selectable::OnPointerDown(e);
  onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
  // Selectable gets the release even when the button is no longer interactable, so a press begun
  // earlier is still ended there; only the event is held back.
  Selectable::OnPointerUp(e);
  if (IsInteractable()) onPointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
