/*
 * Shows the parent slider's value as whole-number text; Start finds both components and fills the
 * label once, and later updates come through the registered SetStringValue operation.
 */
#include "game/hud/slider_text_value.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SliderTextValue, "SliderTextValue") {
  t.Op("SetStringValue", &SliderTextValue::SetStringValue);
}

void SliderTextValue::Start() {
  if (engine::Transform* parent = transform().parent())
    slider = parent->gameObject().GetComponent<engine::Slider>();
  text = GetComponent<engine::Text>();
  SetStringValue();
}

void SliderTextValue::SetStringValue() {
  if (!slider || !text) return;
  // nearbyint rounds in the default mode, to nearest with halves to even.
  const double rounded = std::nearbyint(static_cast<double>(slider->value()));
  // The integer cast keeps to_string from printing decimals: 2.5 shows as "2" and 3.5 as "4".
  text->text = std::to_string(static_cast<long long>(rounded));
}

}  // namespace game
