/*
 * Hands a displacement to the first mover that fits: an enabled character controller, then an
 * enabled non-kinematic rigidbody, then the transform itself.
 */
#include "engine/anim/body_motion.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void MoveBody(GameObject& body, Vector3 displacement, float deltaTime) {
  if (auto* cc = body.GetComponent<CharacterController>(); cc && cc->enabled()) {
    cc->Move(displacement);
    return;
  }
  if (auto* rb = body.GetComponent<Rigidbody>(); rb && rb->enabled() && !rb->isKinematic) {
    if (deltaTime <= 0) return;
    Vector3 v = rb->velocity();
    Vector3 along = displacement / deltaTime;
    v.x = along.x;
    v.z = along.z;
    // A flat displacement leaves the vertical speed as it was, so a fall or a jump goes on.
    if (displacement.y != 0) v.y = along.y;
    rb->velocity(v);
    return;
  }
  Transform& t = body.transform();
  t.position(t.position() + displacement);
}

}  // namespace engine
