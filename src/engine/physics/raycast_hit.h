#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// What a ray or sphere cast hit: where, the surface normal there, how far
// along the cast (for a sphere cast, how far the sphere travelled) and which
// collider. The collider is a Ref, so a hit kept for later reads as none
// once its collider is gone.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Collider> collider;

  // The collider's body, Transform and object (none when the collider is gone).
  Rigidbody* rigidbody() const;
  Transform* transform() const;
  GameObject* gameObject() const;
};

}  // namespace engine
