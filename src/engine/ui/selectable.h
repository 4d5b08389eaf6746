#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/not_copied.h"

namespace engine {

// The tints of an element's states, laid over its target graphic.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};  // the mouse over it
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 1};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds of unscaled time
};

enum class SelectableTransition { None, ColorTint };

// Base of the elements a player operates (buttons, sliders): the interactable
// flag and the press and hover states, shown as a tint of `targetGraphic`.
// A non-interactable element takes no presses, clicks or drags.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  // Defaults to the graphic on the element's own object.
  Ref<Graphic> targetGraphic;
  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;
  // The stored flag; use interactable() to read and write it.
  bool m_Interactable = true;

  bool interactable() const { return m_Interactable; }
  void interactable(bool value);
  // Interactable, and active and enabled.
  bool IsInteractable() const;
  bool pressed() const { return !state_->pressing.empty(); }
  bool hovered() const { return state_->hovered; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  // Shows the current state on the target graphic.
  void ApplyState(bool instant);

 private:
  struct State {
    std::vector<int> pressing;  // pointers holding it down
    bool hovered = false;
  };
  NotCopied<State> state_;
};

}  // namespace engine
