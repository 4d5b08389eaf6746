/*
 * Converts between corner form and the stored centre and half-size, and answers containment,
 * overlap and distance queries. Growing a box to hold something goes through SetMinMax, while
 * Expand changes only the extents and so leaves the centre in place.
 */
#include "engine/math/bounds.h"

#include <algorithm>

namespace engine {

Bounds Bounds::FromMinMax(Vector3 min, Vector3 max) {
  Bounds b;
  b.SetMinMax(min, max);
  return b;
}

void Bounds::SetMinMax(Vector3 mn, Vector3 mx) {
  // Extents come first because the centre is derived from them: corners 2 and 6 give extent 2,
  // centre 4. Swapped corners are not reordered; they give negative extents.
  extents = (mx - mn) * 0.5f;
  center = mn + extents;
}

bool Bounds::Contains(Vector3 p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::Encapsulate(Vector3 p) {
  SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
}

void Bounds::Encapsulate(const Bounds& o) {
  SetMinMax(Vector3::Min(min(), o.min()), Vector3::Max(max(), o.max()));
}

void Bounds::Expand(float amount) {
  extents += Vector3{amount, amount, amount} * 0.5f;
}

void Bounds::Expand(Vector3 amount) {
  extents += amount * 0.5f;
}

bool Bounds::Intersects(const Bounds& o) const {
  Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
         a1.z >= b0.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
  Vector3 lo = min(), hi = max();
  // max-of-min rather than std::clamp: a box with negative extents must not be UB.
  return {std::max(lo.x, std::min(p.x, hi.x)), std::max(lo.y, std::min(p.y, hi.y)),
          std::max(lo.z, std::min(p.z, hi.z))};
}

float Bounds::SqrDistance(Vector3 p) const {
  // Inside the box the closest point is `p` itself, so the difference is zero.
  return (ClosestPoint(p) - p).sqrMagnitude();
}

}  // namespace engine
