#include "engine/nav/funnel.h"

#include <cmath>

namespace engine::detail {
namespace {

// Twice the signed area of (o, a, b) on the ground plane: positive when b is left of o->a (x to
// the right, z upwards).
float Cross(const Vector3& o, const Vector3& a, const Vector3& b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Which side of o->a the point b lies on: +1 left, -1 right, 0 in line. Points off the line by
// less than float rounding of the mesh's corners (a few millionths of the distances involved)
// count as in line: neighbouring tiles work out shared corners from their own cells, and a
// portal lying along the route's line must not flip the funnel by its rounding.
int Side(const Vector3& o, const Vector3& a, const Vector3& b) {
  const float c = Cross(o, a, b);
  const float ax = a.x - o.x, az = a.z - o.z, bx = b.x - o.x, bz = b.z - o.z;
  const float scale = (std::fabs(ax) + std::fabs(az)) * (std::fabs(bx) + std::fabs(bz));
  if (std::fabs(c) <= 1e-5f * scale) return 0;
  return c > 0 ? 1 : -1;
}

bool Same(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz < 1e-8f;
}

}  // namespace

int StraightenPath(Vector3 start, Vector3 end, std::span<const Portal> portals,
                   std::span<Vector3> out) {
  int count = 0;
  auto emit = [&](const Vector3& p) {
    if (count > 0 && count <= static_cast<int>(out.size()) && Same(out[count - 1], p)) return;
    if (count < static_cast<int>(out.size())) out[count] = p;
    ++count;
  };
  emit(start);
  const int n = static_cast<int>(portals.size());
  // Portal i of the loop: 0..n-1 are the corridor's, n is the end point itself.
  auto leftOf = [&](int i) -> const Vector3& { return i < n ? portals[i].left : end; };
  auto rightOf = [&](int i) -> const Vector3& { return i < n ? portals[i].right : end; };
  Vector3 apex = start, left = start, right = start;
  int apexIndex = -1, leftIndex = -1, rightIndex = -1;
  for (int i = 0; i <= n; ++i) {
    const Vector3& l = leftOf(i);
    const Vector3& r = rightOf(i);
    // A new right end narrows the funnel when it lies left of (or on) the current right edge.
    if (Side(apex, right, r) >= 0) {
      // Crossing the left edge makes the left end a corner, unless that edge has collapsed onto
      // the apex (then there is nothing to bend round, and restarting would not advance).
      if (Same(apex, right) || Side(apex, left, r) < 0 || leftIndex <= apexIndex) {
        right = r;
        rightIndex = i;
      } else {
        apex = left;
        apexIndex = leftIndex;
        emit(apex);
        right = left = apex;
        i = rightIndex = apexIndex;
        continue;
      }
    }
    if (Side(apex, left, l) <= 0) {
      if (Same(apex, left) || Side(apex, right, l) > 0 || rightIndex <= apexIndex) {
        left = l;
        leftIndex = i;
      } else {
        apex = right;
        apexIndex = rightIndex;
        emit(apex);
        left = right = apex;
        i = leftIndex = apexIndex;
        continue;
      }
    }
  }
  emit(end);
  return count;
}

}  // namespace engine::detail
