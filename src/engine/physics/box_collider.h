#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box centered on `center` (local space), `size` wide, high and deep.
class BoxCollider : public Collider {
 public:
  ColliderField<Vector3> center{*this, Vector3{}};
  ColliderField<Vector3> size{*this, Vector3{1, 1, 1}};

  LocalShape localShape() const override;
};

}  // namespace engine
