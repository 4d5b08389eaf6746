#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A capsule around `center` (local space): `height` end to end, caps
// included, along the local axis `direction`. Scene data gives the axis as
// its number (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
 public:
  ColliderField<Vector3> center{*this, Vector3{}};
  ColliderField<float> radius{*this, 0.5f};
  ColliderField<float> height{*this, 2.0f};
  ColliderField<CapsuleAxis> direction{*this, CapsuleAxis::Y};

  LocalShape localShape() const override;
};

}  // namespace engine
