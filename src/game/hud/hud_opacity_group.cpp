#include "game/hud/hud_opacity_group.h"

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/framework/global_settings.h"
#include "game/hud/canvas_ui_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(HudOpacityGroup, "HudOpacityGroup") {
  t.Field("followsStoredOpacity", &HudOpacityGroup::followsStoredOpacity);
}

namespace {

// The visibility of the HUD's controls: the mask's alpha, or shown without a HUD.
float ControlsVisibility() {
  CanvasUIController* hud = CanvasUIController::Instance();
  engine::Image* mask = hud ? hud->mask.get() : nullptr;
  if (!mask) return 1;
  float a = mask->color.a;
  return a < 0 ? 0 : (a > 1 ? 1 : a);
}

}  // namespace

void HudOpacityGroup::Awake() {
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  group_ = group ? group : gameObject().AddComponent<engine::CanvasGroup>();
}

void HudOpacityGroup::OnEnable() {
  GlobalSettings::e_onHudOpacityChanged.Subscribe(this, &HudOpacityGroup::Apply);
  Apply();
}

void HudOpacityGroup::OnDisable() {
  GlobalSettings::e_onHudOpacityChanged.Unsubscribe(this, &HudOpacityGroup::Apply);
}

// After the frame's updates, where the HUD's effects have set the mask for this frame.
void HudOpacityGroup::LateUpdate() {
  Apply();
}

void HudOpacityGroup::Apply() {
  engine::CanvasGroup* group = group_.get();
  if (!group) return;
  const float opacity = followsStoredOpacity ? GlobalSettings::HudOpacity() : 1.0f;
  group->alpha = opacity * ControlsVisibility();
}

}  // namespace game
