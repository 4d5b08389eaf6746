/*
 * Turns anchors, pivots and size deltas into rectangles and local-to-screen maps, using plain
 * values only. CanvasGeometry makes the root frame, LayoutChild derives a child's frame from its
 * parent's, and AnchoredPositionForScreenPoint runs the placement backwards. They share one
 * reference point between the anchors, which is why placing and its inverse agree.
 */
#include "engine/ui/rect_layout.h"

#include <algorithm>

namespace engine {
namespace {

// The point between the anchors at the pivot's fractions, in parent space.
Vector2 AnchorReference(const Rect& parentRect, const RectLayout& l) {
  Vector2 lo = parentRect.PointAt(l.anchorMin);
  Vector2 hi = parentRect.PointAt(l.anchorMax);
  return {lo.x + (hi.x - lo.x) * l.pivot.x, lo.y + (hi.y - lo.y) * l.pivot.y};
}

// Anchors at 0.25 and 0.75 in a parent 200 wide, with sizeDelta.x of -20, give 200 * 0.5 - 20 =
// 80.
Vector2 SizeIn(const Rect& parentRect, const RectLayout& l) {
  return {parentRect.width * (l.anchorMax.x - l.anchorMin.x) + l.sizeDelta.x,
          parentRect.height * (l.anchorMax.y - l.anchorMin.y) + l.sizeDelta.y};
}

}  // namespace

ScreenQuad ElementGeometry::ScreenCorners() const {
  return {toScreen.Apply({rect.xMin(), rect.yMin()}), toScreen.Apply({rect.xMin(), rect.yMax()}),
          toScreen.Apply({rect.xMax(), rect.yMax()}), toScreen.Apply({rect.xMax(), rect.yMin()})};
}

Rect ElementGeometry::ScreenBounds() const {
  ScreenQuad q = ScreenCorners();
  Vector2 lo = q[0], hi = q[0];
  // Under rotation or negative scale any corner can be the outermost, so all four are compared.
  for (const Vector2& p : q) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::MinMax(lo, hi);
}

bool ElementGeometry::ContainsScreenPoint(Vector2 screenPoint) const {
  // A zero determinant has no inverse, so this test must come before ScreenToLocal.
  if (toScreen.Determinant() == 0) return false;
  return rect.Contains(ScreenToLocal(screenPoint));
}

ElementGeometry CanvasGeometry(Vector2 screenSize, float scaleFactor) {
  // The negated comparison also catches NaN, so the division below gets a positive factor.
  if (!(scaleFactor > 0)) scaleFactor = 1;
  Vector2 size = screenSize / scaleFactor;
  ElementGeometry g;
  g.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  g.toScreen =
      Affine2D::Translation(screenSize * 0.5f) * Affine2D::Scale({scaleFactor, scaleFactor});
  return g;
}

Rect ChildRectInParent(const Rect& parentRect, const RectLayout& l) {
  Vector2 pivotPos = AnchorReference(parentRect, l) + l.anchoredPosition;
  Vector2 size = SizeIn(parentRect, l);
  return {pivotPos.x - size.x * l.pivot.x, pivotPos.y - size.y * l.pivot.y, size.x, size.y};
}

ElementGeometry LayoutChild(const ElementGeometry& parent, const RectLayout& l,
                            float rotationDegrees, Vector2 scale) {
  Vector2 pivotPos = AnchorReference(parent.rect, l) + l.anchoredPosition;
  Vector2 size = SizeIn(parent.rect, l);
  ElementGeometry g;
  // Putting the pivot at the local origin makes the rotation and scale below turn about it.
  g.rect = {-size.x * l.pivot.x, -size.y * l.pivot.y, size.x, size.y};
  Affine2D local = Affine2D::Translation(pivotPos);
  if (rotationDegrees != 0) local = local * Affine2D::Rotation(rotationDegrees);
  if (scale.x != 1 || scale.y != 1) local = local * Affine2D::Scale(scale);
  g.toScreen = parent.toScreen * local;
  return g;
}

Vector2 AnchoredPositionForScreenPoint(const ElementGeometry& parent, const RectLayout& l,
                                       Vector2 screenPoint) {
  Vector2 inParent = parent.ScreenToLocal(screenPoint);
  return inParent - AnchorReference(parent.rect, l);
}

}  // namespace engine
