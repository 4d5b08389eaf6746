/*
 * Derives a camera's six clip planes from its matrix and tests boxes against them; the boxes must
 * be in the space the matrix maps from.
 */
#include "engine/render/frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
  Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  Frustum f;
  f.planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vector4& p : f.planes_) {
    float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (len > 0) p = p / len;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& b) const {
  for (const Vector4& p : planes_) {
    float centre = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
    float reach =
        std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
    // A centre at -3 with a reach of 2 gives -1: wholly outside.
    if (centre + reach < 0) return false;
  }
  return true;
}

}  // namespace engine
