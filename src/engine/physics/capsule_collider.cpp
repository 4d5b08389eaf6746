/*
 * Registers CapsuleCollider with its center, radius, height and direction on top of the Collider
 * base, and describes it as a Capsule shape, passing height on unchanged with the caps still
 * included.
 */
#include "engine/physics/capsule_collider.h"

#include "engine/data/register.h"
#include "engine/physics/detail/collider_field_codec.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider") {
  t.Base<Collider>()
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

Collider::LocalShape CapsuleCollider::localShape() const {
  LocalShape s;
  s.type = ShapeType::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

}  // namespace engine
