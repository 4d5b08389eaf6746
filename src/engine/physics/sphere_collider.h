#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A ball of `radius` around `center` (local space).
class SphereCollider : public Collider {
 public:
  ColliderField<Vector3> center{*this, Vector3{}};
  ColliderField<float> radius{*this, 0.5f};

  LocalShape localShape() const override;
};

}  // namespace engine
