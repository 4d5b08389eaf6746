/*
 * Computes how many screen pixels one canvas unit takes.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaleFactor(CanvasScaleMode mode, Vector2 screenSize, Vector2 reference, float match,
                        float constantScale) {
  if (mode == CanvasScaleMode::ConstantPixelSize) return constantScale > 0 ? constantScale : 1;
  // Written as a negated test so that a NaN size also gives 1.
  if (!(screenSize.x > 0 && screenSize.y > 0 && reference.x > 0 && reference.y > 0)) return 1;
  match = std::clamp(match, 0.0f, 1.0f);
  float logW = std::log2(screenSize.x / reference.x);
  float logH = std::log2(screenSize.y / reference.y);
  // A 3840x1080 screen over 1920x1080 has logs 1 and 0; match 0.5 gives exp2(0.5), about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

}  // namespace engine
