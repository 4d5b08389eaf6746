#include "game/hud/hud_opacity_group.h"

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "engine/ui/canvas_group.h"
#include "game/framework/global_settings.h"

namespace game {

ENGINE_REGISTER_COMPONENT(HudOpacityGroup, "HudOpacityGroup") {}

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

void HudOpacityGroup::Apply() {
  if (engine::CanvasGroup* group = group_.get()) group->alpha = GlobalSettings::HudOpacity();
}

}  // namespace game
