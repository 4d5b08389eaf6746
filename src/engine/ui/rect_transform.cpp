/*
 * Works out an element's frame on demand by climbing the hierarchy: geometry() asks
 * parentGeometry(), which asks the parent's geometry() in turn. The climb ends at an object with a
 * Canvas, or at the bare screen when no element lies above. No frame is cached here, so a query
 * sees the current fields but costs a walk up the parents.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "engine/ui/canvas.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform, "RectTransform") {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

float RectTransform::rotationDegrees() const {
  float z = transform().localRotation().eulerAngles().z;
  // Brings the angle into the signed range: 350 becomes -10, while 180 stays 180.
  return z > 180 ? z - 360 : z;
}

Vector2 RectTransform::scale() const {
  Vector3 s = transform().localScale();
  return {s.x, s.y};
}

ElementGeometry RectTransform::parentGeometry() const {
  Transform* p = transform().parent();
  if (RectTransform* prt = p ? p->gameObject().GetComponent<RectTransform>() : nullptr)
    return prt->geometry();
  if (p) {
    // An element under a plain object: lay it out against that object's
    // nearest element, or the screen.
    if (RectTransform* up = p->gameObject().GetComponentInParent<RectTransform>(true))
      return up->geometry();
  }
  Vector2 screen = CanvasScreenSize();
  return CanvasGeometry(screen, 1);
}

ElementGeometry RectTransform::geometry() const {
  // The canvas supplies the frame itself, so this object's own anchors, size and turn are not
  // consulted.
  if (Canvas* c = gameObject().GetComponent<Canvas>()) return c->rootGeometry();
  return LayoutChild(parentGeometry(), layout(), rotationDegrees(), scale());
}

void RectTransform::position(Vector2 screenPoint) {
  if (gameObject().GetComponent<Canvas>()) return;  // a canvas is where the screen is
  // Only the offset changes; anchors, pivot and size stay as they are.
  anchoredPosition = AnchoredPositionForScreenPoint(parentGeometry(), layout(), screenPoint);
}

Canvas* RectTransform::canvas() const {
  return gameObject().GetComponentInParent<Canvas>(true);
}

RectTransform& RectTransformOf(GameObject& object) {
  if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

}  // namespace engine
