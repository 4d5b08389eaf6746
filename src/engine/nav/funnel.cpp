#include "engine/nav/funnel.h"

namespace engine::detail {
namespace {

// Twice the signed area of (o, a, b) on the ground plane: positive when b is left of o->a (x to
// the right, z upwards).
float Cross(const Vector3& o, const Vector3& a, const Vector3& b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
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
    if (Cross(apex, right, r) >= 0) {
      // Crossing the left edge makes the left end a corner, unless that edge has collapsed onto
      // the apex (then there is nothing to bend round, and restarting would not advance).
      if (Same(apex, right) || Cross(apex, left, r) < 0 || leftIndex <= apexIndex) {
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
    if (Cross(apex, left, l) <= 0) {
      if (Same(apex, left) || Cross(apex, right, l) > 0 || rightIndex <= apexIndex) {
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
