/*
 * Tracks which pointers press or hover over an element and shows the result as a tint. The pointer
 * handlers and the interactable setter change the state first and then call ApplyState, which
 * picks one colour and has the target graphic fade to it. OnDisable clears both press and hover.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/data/register.h"

namespace engine {

ENGINE_REGISTER_ENUM(SelectableTransition, {{"None", SelectableTransition::None},
                                            {"ColorTint", SelectableTransition::ColorTint}});

ENGINE_REGISTER_RECORD(ColorBlock, "ColorBlock") {
  t.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
}

ENGINE_REGISTER_COMPONENT(Selectable, "Selectable") {
  t.Field("targetGraphic", &Selectable::targetGraphic)
      .Field("transition", &Selectable::transition)
      .Field("colors", &Selectable::colors)
      .Field("interactable", &Selectable::m_Interactable);
}

void Selectable::interactable(bool value) {
  if (m_Interactable == value) return;
  m_Interactable = value;
  // Held presses are dropped here, or the element would show as pressed when made interactable
  // again. Hover is kept, since the pointer may still be over it.
  if (!value) state_->pressing.clear();
  ApplyState(false);
}

bool Selectable::IsInteractable() const {
  return m_Interactable && isActiveAndEnabled();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  ApplyState(true);
}

void Selectable::OnDisable() {
  state_->pressing.clear();
  state_->hovered = false;
  // Sets the normal tint directly, because ApplyState would choose disabledColor whenever
  // IsInteractable() is false.
  if (Graphic* g = targetGraphic.get(); g && transition == SelectableTransition::ColorTint)
    g->CrossFadeTint(colors.normalColor * colors.colorMultiplier, 0);
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  auto& p = state_->pressing;
  // An id is stored once, so a repeated down still needs just one up.
  if (std::find(p.begin(), p.end(), e.pointerId) == p.end()) p.push_back(e.pointerId);
  ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Releases are taken even when not interactable, and an unknown id is simply ignored. With two
  // fingers down, lifting one leaves the element pressed.
  std::erase(state_->pressing, e.pointerId);
  ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  state_->hovered = true;
  ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  state_->hovered = false;
  ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
  if (transition != SelectableTransition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  // The order is the priority: disabled beats pressed, and pressed beats hovered.
  Color c = !IsInteractable() ? colors.disabledColor
            : pressed()       ? colors.pressedColor
            : state_->hovered ? colors.highlightedColor
                              : colors.normalColor;
  g->CrossFadeTint(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration);
}

}  // namespace engine
