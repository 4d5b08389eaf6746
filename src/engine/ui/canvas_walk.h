#pragma once

#include <functional>

#include "engine/ui/rect_layout.h"

namespace engine {

class Canvas;
class GameObject;

// One mask above an element, linked to the masks above it. The links live on
// the walk's own stack, so a walk allocates nothing for them.
struct MaskLink {
  ElementGeometry geometry;
  const MaskLink* outer = nullptr;
};

// What a walk over a canvas knows of one active element.
struct ElementVisit {
  GameObject* object = nullptr;
  ElementGeometry geometry;
  // The product of the masks' alphas above the element (0: hidden by a mask).
  float maskAlpha = 1;
  // The product of the canvas groups' alphas on the element and above it.
  float groupAlpha = 1;
  bool clipped = false;
  // The upright screen rectangle the masks above allow, when clipped: what
  // drawing cuts to. A turned mask allows less than this.
  Rect clip;
  // The masks above, nearest first (none when not clipped).
  const MaskLink* masks = nullptr;

  // Whether every mask above shows the screen point, each by its own
  // (possibly turned) rectangle rather than the box around it.
  bool InsideMasks(Vector2 screenPoint) const;
};

// Visits the canvas's object and every active element below it, parents
// before children, siblings in order: the drawing order. `fn` returns false
// to skip an element's children.
void WalkCanvas(Canvas& canvas, const std::function<bool(const ElementVisit&)>& fn);

}  // namespace engine
