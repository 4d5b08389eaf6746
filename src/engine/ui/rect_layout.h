#pragma once

#include <array>

#include "engine/math/vector2.h"
#include "engine/ui/affine2d.h"
#include "engine/ui/rect.h"

namespace engine {

// Where an interface element sits inside its parent's rectangle. Anchors are
// fractions of the parent rectangle: equal anchors pin the element to one
// point of the parent (fixed size), apart anchors stretch it with the parent.
struct RectLayout {
  Vector2 anchorMin{0.5f, 0.5f};  // lower-left anchor, fraction of the parent rectangle
  Vector2 anchorMax{0.5f, 0.5f};  // upper-right anchor
  // The element's own origin as a fraction of its rectangle; rotation and
  // scale turn about it, and anchoredPosition places it.
  Vector2 pivot{0.5f, 0.5f};
  // The pivot's offset from the anchors' reference point (the point between
  // the anchors at the pivot's fractions), in the parent's units.
  Vector2 anchoredPosition;
  // The rectangle's size minus the span between the anchors, in the parent's
  // units; with equal anchors it is simply the size.
  Vector2 sizeDelta{100, 100};
};

// The four corners of an element on screen: lower left, upper left, upper
// right, lower right (the order of a rectangle walked clockwise from its origin).
using ScreenQuad = std::array<Vector2, 4>;

// An element's computed frame: its rectangle in its own space (origin at the
// pivot, before its rotation and scale) and the map from that space to screen
// pixels. Children are laid out inside `rect`.
struct ElementGeometry {
  Rect rect;
  Affine2D toScreen;

  ScreenQuad ScreenCorners() const;
  // The smallest axis-aligned screen rectangle holding the element.
  Rect ScreenBounds() const;
  Vector2 ScreenToLocal(Vector2 screenPoint) const { return toScreen.Inverse().Apply(screenPoint); }
  Vector2 PivotOnScreen() const { return toScreen.Apply({0, 0}); }
  // Whether a screen point lies on the element, rotation and scale included.
  // A collapsed element (zero scale) contains nothing.
  bool ContainsScreenPoint(Vector2 screenPoint) const;
};

// The root frame of a canvas that covers a screen of `screenSize` pixels with
// `scaleFactor` pixels per canvas unit: its rectangle is the screen in canvas
// units, centred on the pivot in the middle of the screen.
ElementGeometry CanvasGeometry(Vector2 screenSize, float scaleFactor);

// The frame of a child laid out by `layout` inside `parent`, turned by
// `rotationDegrees` (counter-clockwise) and scaled by `scale` about its pivot.
ElementGeometry LayoutChild(const ElementGeometry& parent, const RectLayout& layout,
                            float rotationDegrees = 0, Vector2 scale = Vector2::one());

// The child's rectangle within the parent's rectangle (parent space), ignoring
// the child's rotation and scale.
Rect ChildRectInParent(const Rect& parentRect, const RectLayout& layout);

// The anchoredPosition that puts the child's pivot on `screenPoint`.
Vector2 AnchoredPositionForScreenPoint(const ElementGeometry& parent, const RectLayout& layout,
                                       Vector2 screenPoint);

}  // namespace engine
