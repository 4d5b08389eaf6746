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
  if (!value) pressingPointers_.clear();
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
  pressingPointers_.clear();
  hovered_ = false;
  if (Graphic* g = targetGraphic.get(); g && transition == SelectableTransition::ColorTint)
    g->CrossFadeTint(colors.normalColor * colors.colorMultiplier, 0);
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  if (std::find(pressingPointers_.begin(), pressingPointers_.end(), e.pointerId) ==
      pressingPointers_.end())
    pressingPointers_.push_back(e.pointerId);
  ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  std::erase(pressingPointers_, e.pointerId);
  ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
  if (transition != SelectableTransition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color c = !IsInteractable() ? colors.disabledColor
            : pressed()       ? colors.pressedColor
            : hovered_        ? colors.highlightedColor
                              : colors.normalColor;
  g->CrossFadeTint(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration);
}

}  // namespace engine
