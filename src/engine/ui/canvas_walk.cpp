/*
 * Walks a canvas depth first, handing `fn` a record of each active element: its geometry, its
 * accumulated alphas and the masks above it. Each call of Visit completes its own record, then
 * builds a second one that its children start from. Positions flow down the same way, since a
 * child's geometry is laid out against its parent's.
 */
#include "engine/ui/canvas_walk.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

float GroupAlpha(const GameObject& go) {
  const CanvasGroup* group = go.GetComponent<CanvasGroup>();
  if (!group || !group->isActiveAndEnabled()) return 1;
  float a = group->alpha;
  return a > 1 ? 1 : (a > 0 ? a : 0);  // a NaN reads as 0 too
}

void Visit(GameObject& go, const ElementVisit& parentView,
           const std::function<bool(const ElementVisit&)>& fn) {
  ElementVisit self = parentView;
  self.groupAlpha *= GroupAlpha(go);
  if (!fn(self)) return;
  // An element's own mask goes into `below` alone, so it cuts the children and not the mask's own
  // graphic.
  ElementVisit below = self;
  MaskLink link;
  Mask* mask = go.GetComponent<Mask>();
  Graphic* maskGraphic = go.GetComponent<Graphic>();
  if (mask && mask->isActiveAndEnabled() && maskGraphic && maskGraphic->isActiveAndEnabled()) {
    below.maskAlpha *= maskGraphic->color.a < 0 ? 0 : maskGraphic->color.a;
    Rect bounds = self.geometry.ScreenBounds();
    below.clip = self.clipped ? Rect::Intersect(self.clip, bounds) : bounds;
    below.clipped = true;
    link.geometry = self.geometry;
    link.outer = self.masks;
    // `link` lives in this call's frame, so `masks` may be followed during the visit but not kept
    // after it.
    below.masks = &link;
  }
  Transform& t = go.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (!child.activeInHierarchy()) continue;
    ElementVisit v = below;
    v.object = &child;
    RectTransform* rt = child.GetComponent<RectTransform>();
    if (rt && !child.GetComponent<Canvas>()) {
      v.geometry = LayoutChild(self.geometry, rt->layout(), rt->rotationDegrees(), rt->scale());
    } else if (!rt) {
      // An object without a layout of its own stands for its parent's rectangle.
      v.geometry = self.geometry;
    } else {
      continue;  // a canvas of its own: drawn in its own right
    }
    Visit(child, v, fn);
  }
}

}  // namespace

bool ElementVisit::InsideMasks(Vector2 screenPoint) const {
  if (clipped && !clip.Contains(screenPoint)) return false;  // cheap test first
  for (const MaskLink* m = masks; m; m = m->outer)
    if (!m->geometry.ContainsScreenPoint(screenPoint)) return false;
  return true;
}

void WalkCanvas(Canvas& canvas, const std::function<bool(const ElementVisit&)>& fn) {
  GameObject& go = canvas.gameObject();
  if (!go.activeInHierarchy() || !canvas.enabled()) return;
  // Starts from alphas of 1 and no clip, so a nested canvas takes nothing from the groups and
  // masks above it.
  ElementVisit root;
  root.object = &go;
  root.geometry = canvas.rootGeometry();
  Visit(go, root, fn);
}

}  // namespace engine
