// The accessors of the structs handed to queries and contact callbacks.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// The Ref is tested on each call, so a collider that is gone gives null. A live one passes on
// attachedRigidbody's pointer unchanged, so callers check the result in either case.
Rigidbody* BodyOf(const Ref<Collider>& c) {
  return c ? c->attachedRigidbody() : nullptr;
}
// transform() yields a reference, so null here comes only from a Ref that holds no collider.
Transform* TransformOf(const Ref<Collider>& c) {
  return c ? &c->transform() : nullptr;
}
GameObject* ObjectOf(const Ref<Collider>& c) {
  return c ? &c->gameObject() : nullptr;
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
  return BodyOf(collider);
}
Transform* RaycastHit::transform() const {
  return TransformOf(collider);
}
GameObject* RaycastHit::gameObject() const {
  return ObjectOf(collider);
}

Rigidbody* Collision::rigidbody() const {
  return BodyOf(collider);
}
Transform* Collision::transform() const {
  return TransformOf(collider);
}
GameObject* Collision::gameObject() const {
  return ObjectOf(collider);
}

// Like the two accessors below, this answers for the collider that was run into, not for the
// controller that moved.
Rigidbody* ControllerColliderHit::rigidbody() const {
  return BodyOf(collider);
}
Transform* ControllerColliderHit::transform() const {
  return TransformOf(collider);
}
GameObject* ControllerColliderHit::gameObject() const {
  return ObjectOf(collider);
}

}  // namespace engine
