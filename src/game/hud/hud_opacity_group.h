#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// Fades the canvas it sits on by the player's stored HUD opacity, and follows the
// setting as it changes. The HUD's own buttons are faded by the HUD controller;
// this is for the other on-screen controls (the joystick, the look pad, the
// meters), which live in the player's canvas, so that the setting reaches all of
// them alike. Puts a canvas group on its object when there is none.
class HudOpacityGroup : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply();

  engine::Ref<engine::CanvasGroup> group_;
};

}  // namespace game
