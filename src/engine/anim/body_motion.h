#pragma once

#include "engine/math/vector3.h"

namespace engine {

class GameObject;

// Moves an animated body by a world-space displacement made over `deltaTime`
// seconds, the way its physics wants to be moved:
// - with an enabled CharacterController: through it, so that walls stop it
//   and steps and slopes are climbed;
// - with a dynamic Rigidbody: by setting its velocity along the ground to
//   the displacement's (the body keeps falling and colliding in the physics
//   step; moving its Transform would teleport it);
// - otherwise (no physics, or a kinematic body, which follows its
//   Transform): by moving the Transform.
void MoveBody(GameObject& body, Vector3 displacement, float deltaTime);

}  // namespace engine
