/*
 * Holds a value in a range and moves the fill and handle anchors to show it. A pointer position
 * becomes a fraction of the track in UpdateFromPointer, then passes through normalizedValue(t) and
 * value() to Set, which clamps, stores, redraws and raises the event in that order. Changing the
 * range or the rounding sends the stored value through Set again, so those setters can raise
 * onValueChanged too.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "engine/ui/ui_event_codec.h"

namespace engine {

ENGINE_REGISTER_ENUM(SliderDirection, {{"LeftToRight", SliderDirection::LeftToRight},
                                       {"RightToLeft", SliderDirection::RightToLeft},
                                       {"BottomToTop", SliderDirection::BottomToTop},
                                       {"TopToBottom", SliderDirection::TopToBottom}});

// The fields bind to the stored members, not the accessors, so filling them in neither clamps nor
// raises the event; Awake does the clamping.
ENGINE_REGISTER_COMPONENT(Slider, "Slider") {
  t.Base<Selectable>()
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("minValue", &Slider::m_MinValue)
      .Field("maxValue", &Slider::m_MaxValue)
      .Field("wholeNumbers", &Slider::m_WholeNumbers)
      .Field("value", &Slider::m_Value);
}

float Slider::Clamp(float v) const {
  // NaN would pass straight through std::clamp. Infinities also become minValue here, not the
  // nearer bound.
  if (!std::isfinite(v)) v = m_MinValue;
  // A reversed range is accepted: with minValue 10 and maxValue 0 the limits are 0 and 10.
  float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
  v = std::clamp(v, lo, hi);
  if (m_WholeNumbers) v = std::nearbyint(v);  // halves go to the even neighbour
  return v;
}

void Slider::Set(float v, bool notify) {
  float next = Clamp(v);
  // Compared after clamping: at 1 in a range of 0 to 1, setting 5 gives 1 again and raises
  // nothing.
  if (next == m_Value) return;
  m_Value = next;
  UpdateVisuals();
  // Comes last, so listeners already see the new value and visuals.
  if (notify) onValueChanged.Invoke(next);
}

void Slider::minValue(float v) {
  if (v == m_MinValue) return;
  m_MinValue = v;
  Set(m_Value, true);
  // Set returns early when the value still fits, yet its fraction has moved: 5 in 0 to 10 sits at
  // 0.5, but at about 0.17 once the minimum is 4.
  UpdateVisuals();
}

void Slider::maxValue(float v) {
  if (v == m_MaxValue) return;
  m_MaxValue = v;
  Set(m_Value, true);
  UpdateVisuals();
}

void Slider::wholeNumbers(bool v) {
  if (v == m_WholeNumbers) return;
  m_WholeNumbers = v;
  Set(m_Value, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero; it counts as the start.
  if (m_MaxValue == m_MinValue) return 0;
  return std::clamp((m_Value - m_MinValue) / (m_MaxValue - m_MinValue), 0.0f, 1.0f);
}

void Slider::normalizedValue(float t) {
  value(m_MinValue + (m_MaxValue - m_MinValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Awake() {
  Selectable::Awake();
  // Scene data may set the value before the range: settle it quietly.
  m_Value = Clamp(m_Value);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool reverse =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
                 ? 0
                 : 1;
  auto set = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  // Only the anchors along the slider's axis are written. At t = 0.3 a reversed slider fills from
  // 0.7 to 1 and pins its handle at 0.7.
  if (RectTransform* fill = fillRect.get()) {
    set(fill->anchorMin, reverse ? 1 - t : 0);
    set(fill->anchorMax, reverse ? 1 : t);
  }
  if (RectTransform* handle = handleRect.get()) {
    float at = reverse ? 1 - t : t;
    set(handle->anchorMin, at);
    set(handle->anchorMax, at);
  }
}

void Slider::UpdateFromPointer(Vector2 screenPoint) {
  // The track is the handle's parent (or the fill's), else the slider itself.
  RectTransform* track = nullptr;
  // The handle is tried first; the fill counts only if the handle is unset or its parent has no
  // RectTransform.
  for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
    if (track || !part) continue;
    if (Transform* p = part->transform().parent())
      track = p->gameObject().GetComponent<RectTransform>();
  }
  if (!track) track = gameObject().GetComponent<RectTransform>();
  if (!track) return;
  ElementGeometry g = track->geometry();
  Vector2 local = g.ScreenToLocal(screenPoint);
  int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
                 ? 0
                 : 1;
  float lo = axis == 0 ? g.rect.xMin() : g.rect.yMin();
  float size = axis == 0 ? g.rect.width : g.rect.height;
  // A collapsed track has no usable fraction, so the value stays as it is.
  if (!(size > 0)) return;
  // On a track from -100 with width 200, a local position of 50 gives 150 / 200 = 0.75, or 0.25
  // once reversed.
  float t = std::clamp(((axis == 0 ? local.x : local.y) - lo) / size, 0.0f, 1.0f);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
    t = 1 - t;
  normalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base handler makes the same check for the press; this one also keeps the value from
  // jumping.
  if (!IsInteractable()) return;
  Selectable::OnPointerDown(e);
  UpdateFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
  e.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  UpdateFromPointer(e.position);
}

}  // namespace engine
