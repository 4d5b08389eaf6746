/*
 * Registers center and radius as named fields on top of the Collider base, and copies their
 * current values into a sphere-typed LocalShape on every call.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/data/register.h"
#include "engine/physics/detail/collider_field_codec.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider, "SphereCollider") {
  t.Base<Collider>()
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
}

Collider::LocalShape SphereCollider::localShape() const {
  LocalShape s;
  s.type = ShapeType::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

}  // namespace engine
