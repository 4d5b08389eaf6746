#pragma once

#include "engine/nav/nav_box.h"

namespace engine::detail {

// A point of the ground plane (x, z). Orientation words ("counter-clockwise", "left") read the
// plane with x to the right and z upwards.
struct P2 {
  float x, z;
};

// Twice the signed area of triangle (o, a, b): positive when b lies to the left of o->a.
inline float Cross(P2 o, P2 a, P2 b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Convex hull of `n` points (reordered in place), counter-clockwise; returns the number of
// points written to `hull`, which needs room for 2 * n.
int ConvexHull(P2* pts, int n, P2* hull);

// Footprint of a box on the ground: the hull of its corners. Returns the hull's point count (at
// most 8); fewer than 3 means a degenerate box seen edge-on.
int BoxFootprint(const NavBox& box, P2 hull[16]);

// Whether the axis-aligned square of half side `half` centred on `c` overlaps a counter-clockwise
// convex polygon (separating axes); a polygon of fewer than 3 points counts as its bounds.
bool SquareTouchesConvex(const P2* poly, int n, P2 c, float half);

// Closest point of a counter-clockwise convex polygon to `p`; `inside` tells whether p was in it.
P2 ClosestPointOnConvex(const P2* poly, int n, P2 p, bool& inside);

}  // namespace engine::detail
