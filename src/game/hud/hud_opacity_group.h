#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// Fades a canvas (or one element) that lives outside the HUD's mask as the mask's
// controls fade: the player's canvas (the joystick, the look pad, the meters), the item
// bar, the weapon's charge, the mini map. The mask alone holds the buttons, yet a hidden
// HUD (the intro, the caught sequence, the ending) means all of it, so each of these
// follows the mask's visibility every frame. Where `followsStoredOpacity` is set it is
// also faded by the player's stored HUD opacity, as the buttons are. Puts a canvas group
// on its object when there is none.
class HudOpacityGroup : public engine::Component {
 public:
  bool followsStoredOpacity = true;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Apply();

  engine::Ref<engine::CanvasGroup> group_;
};

}  // namespace game
