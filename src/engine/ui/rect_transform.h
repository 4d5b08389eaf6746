#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect_layout.h"

namespace engine {

class Canvas;

// The layout of an interface element. It sits beside the object's Transform,
// which stays the hierarchy: parent, sibling order (drawing and hit order),
// active state, and the element's turn (the z angle of localRotation) and
// scale (localScale x and y) about its pivot. The Transform's localPosition is
// not used by layout; anchoredPosition is the element's position. The chain
// of RectTransforms ends at the object carrying the Canvas, whose rectangle
// is the screen.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  RectLayout layout() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }

  // The element's frame now, worked out up the chain of parents.
  ElementGeometry geometry() const;
  // Own rectangle, origin at the pivot, in the element's units.
  Rect rect() const { return geometry().rect; }
  // The four corners on screen, lower-left first, then clockwise.
  ScreenQuad GetScreenCorners() const { return geometry().ScreenCorners(); }
  // The axis-aligned screen rectangle around the element.
  Rect screenRect() const { return geometry().ScreenBounds(); }
  // The pivot's screen point; setting it moves the element there (quest
  // markers follow a projected world point this way).
  Vector2 position() const { return geometry().PivotOnScreen(); }
  void position(Vector2 screenPoint);
  bool ContainsScreenPoint(Vector2 screenPoint) const {
    return geometry().ContainsScreenPoint(screenPoint);
  }

  // The frame of the parent element (the screen for a canvas's top elements).
  ElementGeometry parentGeometry() const;
  // The canvas this element is drawn on, or none.
  Canvas* canvas() const;
  // The element's turn in degrees (the z angle of the Transform) and scale.
  float rotationDegrees() const;
  Vector2 scale() const;
};

// The object's RectTransform, added if it has none.
RectTransform& RectTransformOf(GameObject& object);

}  // namespace engine
