#include "game/player/stamina_meter_monitor.h"

#include <algorithm>

#include "engine/data/register.h"

namespace game {

ENGINE_REGISTER_COMPONENT(StaminaMeterMonitor, "StaminaMeterMonitor") {
  t.Field("staminaValue", &StaminaMeterMonitor::staminaValue);
}

void StaminaMeterMonitor::Start() {
  staminaMeterImage = GetComponent<engine::Image>();
  // A meter is a filled image; scene files cannot say so today ("type" names the
  // component there), so the meter makes its own image one.
  if (staminaMeterImage) staminaMeterImage->type = engine::ImageType::Filled;
  Show();
}

void StaminaMeterMonitor::StaminaValue(float value) {
  staminaValue = std::clamp(value / 100.0f, 0.0f, 1.0f);
  Show();
}

void StaminaMeterMonitor::Show() {
  if (staminaMeterImage) staminaMeterImage->fillAmount(staminaValue);
}

}  // namespace game
