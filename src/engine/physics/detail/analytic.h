#pragma once

// Internal to the physics area: exact ray, sweep and distance tests against
// boxes, spheres and capsules. The queries and the character capsule spend
// most of their time here, and closed forms are both faster and more exact
// than Bullet's iterative GJK casts (no rounded box edges, no blind spot for
// shapes a sweep starts next to).
//
// Rays are given as origin `o`, unit direction `d` and a longest distance
// `maxT`. A ray that starts strictly inside a shape does not hit it; one that
// starts on its surface hits it at 0 if it heads inwards.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine::detail {

struct RayHit {
  btScalar t = 0;
  btVector3 normal{0, 0, 0};  // outward surface normal at the hit
};

bool RaySphere(const btVector3& o, const btVector3& d, btScalar maxT, const btVector3& center,
               btScalar radius, RayHit* hit);
// A capsule around the segment a-b.
bool RayCapsule(const btVector3& o, const btVector3& d, btScalar maxT, const btVector3& a,
                const btVector3& b, btScalar radius, RayHit* hit);
// An axis-aligned box of half extents `half` around the origin, grown by
// `radius` with rounded edges and corners (radius 0: the box itself).
bool RayRoundedBox(const btVector3& o, const btVector3& d, btScalar maxT, const btVector3& half,
                   btScalar radius, RayHit* hit);

// Distances (0 when touching or overlapping).
btScalar SegmentPointDistanceSq(const btVector3& a, const btVector3& b, const btVector3& p,
                                btVector3* closest);
// The closest point of a box (half extents, at the origin) to p.
btVector3 ClampToBox(const btVector3& p, const btVector3& half);
// The signed distance from p to the surface of that box (negative inside) and,
// in *normal, the outward normal of the nearest surface point: out through the
// nearest face when p is inside.
btScalar BoxSignedDistance(const btVector3& p, const btVector3& half, btVector3* normal);

}  // namespace engine::detail
