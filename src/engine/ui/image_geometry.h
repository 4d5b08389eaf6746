#pragma once

#include <vector>

#include "engine/math/vector2.h"
#include "engine/ui/rect.h"

namespace engine {

// How a filled image uncovers itself as its fill amount grows.
enum class FillMethod {
  Horizontal,  // a bar growing from the left (origin 0) or the right (origin 1)
  Vertical,    // a bar growing from the bottom (origin 0) or the top (origin 1)
  Radial360,   // a clock hand sweeping from the bottom (0), right (1), top (2) or left (3)
};

// One corner of a triangle to draw: where (in whatever space the rectangle
// was given) and which texture point (0..1, origin lower left).
struct UiVertex {
  Vector2 position;
  Vector2 uv;
};

// The part of `rect` to draw when the picture is preserved in its own
// proportions: as large as fits, placed within `rect` by `pivot` (a centred
// pivot centres it). A sprite of no size leaves `rect` as it is.
Rect PreserveAspectRect(const Rect& rect, Vector2 spriteSize, Vector2 pivot);

// Triangles (three vertices each) covering the uncovered part of a filled
// image drawn over `rect` with texture rectangle `uv`. `amount` is 0..1
// (clamped); `origin` is as listed at FillMethod; `clockwise` sets the sweep
// direction of radial fills. An amount of 0 gives no triangles.
std::vector<UiVertex> FilledImageTriangles(const Rect& rect, const Rect& uv, FillMethod method,
                                           int origin, float amount, bool clockwise);

}  // namespace engine
