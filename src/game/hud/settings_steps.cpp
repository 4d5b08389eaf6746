/*
 * Converts between slider position and stored sensitivity, and moves the stored language one step
 * either way with wrap-around.
 */
#include "game/hud/settings_steps.h"

#include <algorithm>

#include "game/framework/global_settings.h"
#include "game/localisation/languages.h"

namespace game {

float SensitivityFromSlider(float sliderValue) {
  // A NaN from a broken slider would otherwise pass through the clamp.
  if (!(sliderValue == sliderValue)) sliderValue = 0.05f;
  // Clamped before halving, so the result lies between 0.025 and 0.5: a slider at 0.02 stores
  // 0.025, one at 0.6 stores 0.3.
  return std::clamp(sliderValue, 0.05f, 1.0f) * 0.5f;
}

float SliderFromSensitivity(float sensitivity) {
  return 2 * sensitivity;
}

void LanguageForwardStep() {
  const int current = static_cast<int>(GlobalSettings::Language());
  GlobalSettings::Language(static_cast<Languages>(current + 1));
}

// `en` counts as the first language, so it wraps to kLanguageCount - 1; with a count of 3 that is
// value 2.
void LanguageBackStep() {
  const Languages current = GlobalSettings::Language();
  if (current != Languages::en)
    GlobalSettings::Language(static_cast<Languages>(static_cast<int>(current) - 1));
  else
    GlobalSettings::Language(static_cast<Languages>(static_cast<int>(kLanguageCount) - 1));
}

}  // namespace game
