#pragma once

#include <functional>

#include "engine/ui/rect_layout.h"

namespace engine {

class Canvas;
class GameObject;

// What a walk over a canvas knows of one active element.
struct ElementVisit {
  GameObject* object = nullptr;
  ElementGeometry geometry;
  // The product of the masks' alphas above the element (0: hidden by a mask).
  float maskAlpha = 1;
  bool clipped = false;
  Rect clip;  // screen rectangle the masks above allow, when clipped
};

// Visits the canvas's object and every active element below it, parents
// before children, siblings in order: the drawing order. `fn` returns false
// to skip an element's children.
void WalkCanvas(Canvas& canvas, const std::function<bool(const ElementVisit&)>& fn);

}  // namespace engine
