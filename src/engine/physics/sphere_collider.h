#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A ball of `radius` around `center` (local space).
class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;

  LocalShape localShape() const override;
};

}  // namespace engine
