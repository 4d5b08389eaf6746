#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// An oriented box in world space: the shape of walkable floors, obstacles and carving volumes.
struct NavBox {
  Vector3 center;       // world position of the box's middle
  Vector3 halfExtents;  // half the size along the box's own axes, metres (each >= 0)
  Quaternion rotation;  // orientation of the box's axes in the world

  // The eight corners in world space, written to `out`.
  void Corners(Vector3 out[8]) const;
  // World-space bounds: smallest axis-aligned box holding this one.
  void Bounds(Vector3& min, Vector3& max) const;
};

}  // namespace engine
