#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider_field.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Rigidbody;
class PhysicsService;
namespace detail {
struct PhysicsAccess;
}

// Base of the collision shapes. A collider on an object without a Rigidbody
// (on itself or a parent) is static: it stays where its Transform puts it,
// and follows the Transform when code moves it. Under a Rigidbody it moves
// with the body. It is on its object's layer.
//
// A change to the fields takes effect at the next physics step or query (the
// shape fields tell the physics world when they are written, see
// ColliderField). A bad value (a size that is zero, negative,
// NaN or infinite) is refused with one log line and the last good shape
// stays; a collider that never had a good shape takes no part.
class Collider : public Component {
 public:
  Collider() = default;
  // A copy (Instantiate) takes the fields; it joins the physics world when
  // it is enabled, like any new collider.
  Collider(const Collider& other);
  ~Collider() override;

  // A trigger volume reports overlaps (OnTriggerEnter, Stay, Exit) instead
  // of blocking.
  ColliderField<bool> isTrigger{*this, false};
  // Whether the navigation builder may lay walkable ground on it. Authors mark
  // floors, stairs and ramps; everything else is an obstacle, so wall tops and
  // furniture never become stray patches of floor.
  bool walkable = false;

  // The body this collider moves with, or none for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider (zero size at its position when it
  // is disabled or has no good shape).
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  // The collider's own description, in its object's local units.
  struct LocalShape {
    ShapeType type = ShapeType::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};                   // box: full size
    float radius = 0.5f;                     // sphere, capsule
    float height = 2;                        // capsule, end to end
    CapsuleAxis direction = CapsuleAxis::Y;  // capsule
    bool operator==(const LocalShape&) const = default;
  };
  virtual LocalShape localShape() const = 0;

 private:
  friend struct detail::PhysicsAccess;
  // The service it takes part in and its record there (written by the service only).
  ServiceRecord<PhysicsService> record_;
};

// Turns a collider's local description and its object's scale into world
// sizes: a box scales per axis, a sphere by the largest axis, a capsule's
// radius by the larger of its two cross axes and its height by its own axis.
// Returns false with `why` set for a bad value.
bool ScaledGeometry(const Collider::LocalShape& shape, Vector3 lossyScale, ShapeGeometry* out,
                    std::string* why);

}  // namespace engine
