/*
 * Builds an object's world matrix from its chain of parents and fits world boxes around
 * transformed local ones.
 */
#include "engine/render/world_matrix.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

Matrix4x4 LocalToWorldMatrix(const Transform& t) {
  Matrix4x4 m = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  // Each parent multiplies from the left, so a point passes through the object's own matrix first
  // and the root's last.
  for (const Transform* p = t.parent(); p; p = p->parent())
    m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
  Vector3 c = m.MultiplyPoint3x4(local.center);
  Vector3 e = local.extents;
  // Absolute values add up each axis's largest reach. For a quarter turn about z, extents (1, 2,
  // 3) become (2, 1, 3); signed terms could cancel and shrink the box.
  Vector3 ext{std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
              std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
              std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z};
  Bounds b;
  b.center = c;
  b.extents = ext;
  return b;
}

}  // namespace engine
