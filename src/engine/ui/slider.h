#pragma once

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, set by code or dragged by a pointer.
// Setting clamps (and, with wholeNumbers, rounds to the nearest whole number,
// halves to even); onValueChanged is raised only when the value really
// changes. The fill and handle rectangles are moved to show the value.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // pinned at the value; its parent is the drag track
  SliderDirection direction = SliderDirection::LeftToRight;
  UiEvent<float> onValueChanged;

  // The stored settings; use the accessors below to read and write them.
  float m_MinValue = 0;
  float m_MaxValue = 1;
  bool m_WholeNumbers = false;
  float m_Value = 0;

  float value() const { return m_Value; }
  void value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float minValue() const { return m_MinValue; }
  void minValue(float v);
  float maxValue() const { return m_MaxValue; }
  void maxValue(float v);
  bool wholeNumbers() const { return m_WholeNumbers; }
  void wholeNumbers(bool v);
  // The value as a fraction 0..1 of the range.
  float normalizedValue() const;
  void normalizedValue(float t);

  void Awake() override;
  void OnEnable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateFromPointer(Vector2 screenPoint);
};

}  // namespace engine
