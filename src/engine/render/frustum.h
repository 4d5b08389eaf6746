#pragma once

#include <array>

#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector4.h"

namespace engine {

// The six planes of what a camera sees, for dropping shapes outside it before
// they reach the GPU.
class Frustum {
 public:
  // From a world-to-clip matrix (projection * view) with OpenGL's -1..1 depth.
  static Frustum FromMatrix(const Matrix4x4& worldToClip);

  // Whether the box may be seen: false only when it lies wholly outside one
  // plane. A box across a corner outside two planes at once counts as seen,
  // the usual price of a test this cheap.
  bool Intersects(const Bounds& box) const;

  // Planes as (normal, d) with normal · p + d >= 0 inside; left, right,
  // bottom, top, near, far.
  const std::array<Vector4, 6>& planes() const { return planes_; }

 private:
  std::array<Vector4, 6> planes_;
};

}  // namespace engine
