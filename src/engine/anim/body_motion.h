#pragma once

#include "engine/math/vector3.h"

namespace engine {

class GameObject;

// Moves an animated body by a world-space displacement: through its
// character controller when it has one (so that walls and steps stop it),
// otherwise by moving its transform.
void MoveBody(GameObject& body, Vector3 displacement);

}  // namespace engine
