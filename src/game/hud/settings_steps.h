#pragma once

namespace game {

// The steps the pause panel and the menu's settings panel share.

// What a sensitivity slider value stores: the slider holds twice the stored sensitivity, and
// the look never goes slower than a twentieth of the slider's range: clamp(v, 0.05, 1) x 0.5.
float SensitivityFromSlider(float sliderValue);
// Where the sensitivity slider stands for a stored sensitivity.
float SliderFromSensitivity(float sensitivity);

// The next language after the current one is stored (its value plus one: from the last one that
// is a value without a name, which reads back as the first), and every text switches.
void LanguageForwardStep();
// The language before the current one is stored; before the first comes the last.
void LanguageBackStep();

}  // namespace game
