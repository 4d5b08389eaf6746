#include "engine/anim/body_motion.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

void MoveBody(GameObject& body, Vector3 displacement) {
  // The capsule character controller belongs to the physics area; until an
  // object carries one, the transform is moved directly.
  Transform& t = body.transform();
  t.position(t.position() + displacement);
}

}  // namespace engine
