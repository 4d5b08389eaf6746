#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// One point where two colliders touch, as the receiving side sees it: the
// normal points from the other collider towards this one.
struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  float separation = 0;  // negative while they overlap
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

// Handed to OnCollisionEnter: the other side of the contact, the velocity of
// the other body relative to this one at the moment of impact (its magnitude
// is the impact speed) and the contact points.
struct Collision {
  Ref<Collider> collider;  // the other collider
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const {
    return contacts.at(static_cast<size_t>(index));
  }
  // The other collider's body, Transform and object (none once it is gone).
  Rigidbody* rigidbody() const;
  Transform* transform() const;
  GameObject* gameObject() const;
};

}  // namespace engine
