/*
 * Ground-plane geometry for boxes seen from above: a box's corners are flattened into a convex
 * hull, which the other functions test against a point or a grid cell. They rely on the
 * counter-clockwise order the hull comes out in.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

P2 ClosestOnSegment(P2 a, P2 b, P2 p) {
  float dx = b.x - a.x, dz = b.z - a.z;
  float len2 = dx * dx + dz * dz;
  // A segment of no length has no direction to project on, so t = 0 picks its start instead of
  // dividing by zero.
  float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.x + dx * t, a.z + dz * t};
}

float Sq(P2 a, P2 b) {
  return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}

}  // namespace

int ConvexHull(P2* pts, int n, P2* hull) {
  std::sort(pts, pts + n, [](P2 a, P2 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  int k = 0;
  for (int i = 0; i < n; ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The upper chain runs back from the second-last point; `lower` keeps it from popping the
  // finished lower chain.
  for (int i = n - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The walk back ends on the first point again, so that repeat is dropped.
  return k > 1 ? k - 1 : k;
}

int BoxFootprint(const NavBox& box, P2 hull[16]) {
  Vector3 corners[8];
  box.Corners(corners);
  P2 pts[8];
  for (int i = 0; i < 8; ++i) pts[i] = {corners[i].x, corners[i].z};
  return ConvexHull(pts, 8, hull);
}

// Needs at least one point. A point on an edge counts as inside and is returned unchanged.
P2 ClosestPointOnConvex(const P2* poly, int n, P2 p, bool& inside) {
  inside = n >= 3;
  for (int i = 0; i < n && inside; ++i) inside = Cross(poly[i], poly[(i + 1) % n], p) >= 0;
  if (inside) return p;
  if (n == 1) return poly[0];
  P2 best = poly[0];
  float bestD = Sq(best, p);
  for (int i = 0; i < n; ++i) {
    P2 c = ClosestOnSegment(poly[i], poly[(i + 1) % n], p);
    float d = Sq(c, p);
    if (d < bestD) {
      bestD = d;
      best = c;
    }
  }
  return best;
}

bool SquareTouchesConvex(const P2* poly, int n, P2 c, float half) {
  if (n == 0) return false;
  float minX = poly[0].x, maxX = poly[0].x, minZ = poly[0].z, maxZ = poly[0].z;
  for (int i = 1; i < n; ++i) {
    minX = std::min(minX, poly[i].x), maxX = std::max(maxX, poly[i].x);
    minZ = std::min(minZ, poly[i].z), maxZ = std::max(maxZ, poly[i].z);
  }
  if (maxX < c.x - half || minX > c.x + half || maxZ < c.z - half || minZ > c.z + half)
    return false;
  for (int i = 0; n >= 3 && i < n; ++i) {
    P2 p = poly[i], q = poly[(i + 1) % n];
    // The normal is not unit length, but both sides of the test scale alike. Edge (0,0) to (1,0)
    // gives (0,-1); a square at (0.5,-2) with half 1 leaves 2 - 1 > 0, so it is apart.
    float nx = q.z - p.z, nz = -(q.x - p.x);  // outward for a counter-clockwise polygon
    float centre = nx * (c.x - p.x) + nz * (c.z - p.z);
    if (centre - (std::fabs(nx) + std::fabs(nz)) * half > 0) return false;
  }
  return true;
}

}  // namespace engine::detail
