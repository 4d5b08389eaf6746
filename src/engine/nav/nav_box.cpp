/*
 * Finds the world-space corners of an oriented box and derives its axis-aligned bounds from them.
 */
#include "engine/nav/nav_box.h"

namespace engine {

void NavBox::Corners(Vector3 out[8]) const {
  Vector3 ax = rotation * Vector3{halfExtents.x, 0, 0};
  Vector3 ay = rotation * Vector3{0, halfExtents.y, 0};
  Vector3 az = rotation * Vector3{0, 0, halfExtents.z};
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the signs: i = 5 gives +ax, -ay, +az.
    out[i] = center + ax * ((i & 1) ? 1.0f : -1.0f) + ay * ((i & 2) ? 1.0f : -1.0f) +
             az * ((i & 4) ? 1.0f : -1.0f);
  }
}

void NavBox::Bounds(Vector3& min, Vector3& max) const {
  Vector3 c[8];
  Corners(c);
  min = max = c[0];
  for (int i = 1; i < 8; ++i) {
    min = Vector3::Min(min, c[i]);
    max = Vector3::Max(max, c[i]);
  }
}

}  // namespace engine
