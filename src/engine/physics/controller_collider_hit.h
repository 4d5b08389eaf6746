#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;
class Transform;
class GameObject;

// Handed to OnControllerColliderHit on the controller's object for each
// collider a Move ran into: where and with which surface normal, the
// direction the capsule was moving in then and how far it had moved in that
// direction before touching.
struct ControllerColliderHit {
  Ref<CharacterController> controller;
  Ref<Collider> collider;
  Vector3 point;
  Vector3 normal;
  Vector3 moveDirection;
  float moveLength = 0;

  Rigidbody* rigidbody() const;
  Transform* transform() const;
  GameObject* gameObject() const;
};

}  // namespace engine
