#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A capsule around `center` (local space): `height` end to end, caps
// included, along the local axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

  LocalShape localShape() const override;
};

}  // namespace engine
