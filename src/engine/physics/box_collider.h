#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box centred on `center` (local space), `size` wide, high and deep.
class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};

  LocalShape localShape() const override;
};

}  // namespace engine
