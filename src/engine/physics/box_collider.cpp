/*
 * Registers BoxCollider with its center and size on top of the Collider base, and describes it as
 * a Box shape with those values.
 */
#include "engine/physics/box_collider.h"

#include "engine/data/register.h"
#include "engine/physics/detail/collider_field_codec.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider, "BoxCollider") {
  t.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

Collider::LocalShape BoxCollider::localShape() const {
  LocalShape s;
  s.type = ShapeType::Box;
  s.center = center;
  s.size = size;
  return s;
}

}  // namespace engine
