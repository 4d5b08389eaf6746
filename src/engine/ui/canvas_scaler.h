#pragma once

#include "engine/math/vector2.h"

namespace engine {

// How a canvas maps its units to screen pixels.
enum class CanvasScaleMode {
  ConstantPixelSize,    // one canvas unit is `scaleFactor` pixels whatever the screen
  ScaleWithScreenSize,  // the layout is authored at a reference resolution and scales with the
                        // screen
};

// Pixels per canvas unit. With ScaleWithScreenSize the screen's width and
// height ratios to `referenceResolution` are blended in log space by
// `matchWidthOrHeight` (0 follows the width, 1 the height, 0.5 both
// equally), so a wider phone neither stretches nor crops the layout unevenly.
// `constantScale` is the factor of ConstantPixelSize. Degenerate sizes give 1.
float CanvasScaleFactor(CanvasScaleMode mode, Vector2 screenSize, Vector2 referenceResolution,
                        float matchWidthOrHeight, float constantScale = 1);

}  // namespace engine
