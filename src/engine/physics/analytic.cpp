#include "engine/physics/detail/analytic.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

constexpr btScalar kEpsilon = 1e-7f;

}  // namespace

bool RaySphere(const btVector3& o, const btVector3& d, btScalar maxT, const btVector3& center,
               btScalar radius, RayHit* hit) {
  const btVector3 m = o - center;
  const btScalar c = m.dot(m) - radius * radius;
  if (c < 0) return false;  // starts inside
  const btScalar b = m.dot(d);
  if (b > 0) return false;  // outside and heading away
  const btScalar disc = b * b - c;
  if (disc < 0) return false;
  const btScalar t = std::max<btScalar>(0, -b - std::sqrt(disc));
  if (t > maxT) return false;
  if (hit) {
    hit->t = t;
    hit->normal = ((m + d * t) / radius).normalized();
  }
  return true;
}

bool RayCapsule(const btVector3& o, const btVector3& d, btScalar maxT, const btVector3& a,
                const btVector3& b, btScalar radius, RayHit* hit) {
  const btVector3 ba = b - a;
  const btScalar baba = ba.dot(ba);
  if (baba < kEpsilon) return RaySphere(o, d, maxT, a, radius, hit);
  if (SegmentPointDistanceSq(a, b, o, nullptr) < radius * radius) return false;

  btScalar best = maxT;
  bool found = false;
  RayHit result;
  // The side: an infinite cylinder, kept where the hit lies between the ends.
  const btVector3 oa = o - a;
  const btScalar bard = ba.dot(d), baoa = ba.dot(oa), rdoa = d.dot(oa), oaoa = oa.dot(oa);
  const btScalar A = baba - bard * bard;
  if (A > kEpsilon) {
    const btScalar B = baba * rdoa - baoa * bard;
    const btScalar C = baba * oaoa - baoa * baoa - radius * radius * baba;
    const btScalar disc = B * B - A * C;
    if (disc >= 0) {
      // A near root behind the start means the ray leaves (or misses) the side.
      btScalar t = (-B - std::sqrt(disc)) / A;
      const btScalar y = baoa + std::max<btScalar>(0, t) * bard;
      if (t >= -kEpsilon && (t = std::max<btScalar>(0, t)) <= best && y > 0 && y < baba) {
        best = t;
        found = true;
        result.t = t;
        result.normal = ((oa + d * t - ba * (y / baba)) / radius).normalized();
      }
    }
  }
  // The caps.
  RayHit cap;
  if (RaySphere(o, d, best, a, radius, &cap) && (!found || cap.t < result.t)) {
    best = cap.t;
    result = cap;
    found = true;
  }
  if (RaySphere(o, d, best, b, radius, &cap) && (!found || cap.t < result.t)) {
    result = cap;
    found = true;
  }
  if (found && hit) *hit = result;
  return found;
}

bool RayRoundedBox(const btVector3& o, const btVector3& d, btScalar maxT, const btVector3& half,
                   btScalar radius, RayHit* hit) {
  // Strictly inside the rounded box: no hit. Without a radius the distance to the box is zero
  // everywhere inside it, so the box itself decides.
  const bool inside = radius > 0 ? (o - ClampToBox(o, half)).length2() < radius * radius
                                 : std::fabs(o.x()) < half.x() && std::fabs(o.y()) < half.y() &&
                                       std::fabs(o.z()) < half.z();
  if (inside) return false;

  // Slabs of the box grown by the radius.
  const btVector3 e = half + btVector3(radius, radius, radius);
  btScalar tEnter = -BT_LARGE_FLOAT, tExit = BT_LARGE_FLOAT;
  int enterAxis = -1;
  btScalar enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kEpsilon) {
      if (o[i] < -e[i] || o[i] > e[i]) return false;
      continue;
    }
    const btScalar inv = 1 / d[i];
    btScalar t1 = (-e[i] - o[i]) * inv, t2 = (e[i] - o[i]) * inv;
    btScalar sign = -1;  // entering through the -e face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = i;
      enterSign = sign;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  if (tExit < 0 || enterAxis < 0) return false;
  const btScalar t = std::max<btScalar>(0, tEnter);
  if (t > maxT) return false;

  const btVector3 p = o + d * t;
  int outside = 0;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(p[i]) > half[i]) outside |= 1 << i;
  const int count = (outside & 1) + ((outside >> 1) & 1) + ((outside >> 2) & 1);
  if (radius <= 0 || count <= 1) {
    if (tEnter < 0) {
      // Started on the surface (not inside, see above): a hit only heading in.
      btVector3 n = o - ClampToBox(o, half);
      if (n.length2() > kEpsilon * kEpsilon) {
        n.normalize();
      } else {
        int axis = 0;
        for (int i = 1; i < 3; ++i)
          if (std::fabs(o[i]) - half[i] > std::fabs(o[axis]) - half[axis]) axis = i;
        n = btVector3(0, 0, 0);
        n[axis] = o[axis] < 0 ? -1 : 1;
      }
      if (n.dot(d) >= 0) return false;
      if (hit) {
        hit->t = 0;
        hit->normal = n;
      }
      return true;
    }
    // A face.
    if (hit) {
      hit->t = t;
      hit->normal = btVector3(0, 0, 0);
      hit->normal[enterAxis] = enterSign;
    }
    return true;
  }
  // An edge or a corner: the capsules along the box edges there.
  btVector3 corner;
  for (int i = 0; i < 3; ++i) corner[i] = p[i] < 0 ? -half[i] : half[i];
  bool found = false;
  RayHit best;
  for (int axis = 0; axis < 3; ++axis) {
    // Edges run along an axis on which the point is not outside (for an
    // edge region), or along any axis (for a corner region).
    if (count == 2 && (outside >> axis) & 1) continue;
    btVector3 a = corner, b = corner;
    a[axis] = -half[axis];
    b[axis] = half[axis];
    RayHit h;
    if (RayCapsule(o, d, found ? best.t : maxT, a, b, radius, &h) && (!found || h.t < best.t)) {
      best = h;
      found = true;
    }
  }
  if (found && hit) *hit = best;
  return found;
}

btScalar SegmentPointDistanceSq(const btVector3& a, const btVector3& b, const btVector3& p,
                                btVector3* closest) {
  const btVector3 ab = b - a;
  const btScalar len2 = ab.length2();
  btScalar s = len2 > kEpsilon ? (p - a).dot(ab) / len2 : 0;
  s = std::clamp<btScalar>(s, 0, 1);
  const btVector3 q = a + ab * s;
  if (closest) *closest = q;
  return (p - q).length2();
}

btVector3 ClampToBox(const btVector3& p, const btVector3& half) {
  return btVector3(std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
                   std::clamp(p.z(), -half.z(), half.z()));
}

btScalar BoxSignedDistance(const btVector3& p, const btVector3& half, btVector3* normal) {
  const btVector3 diff = p - ClampToBox(p, half);
  if (diff.length2() > 0) {
    const btScalar dist = diff.length();
    *normal = diff / dist;
    return dist;
  }
  int axis = 0;
  btScalar depth = half[0] - std::fabs(p[0]);
  for (int i = 1; i < 3; ++i)
    if (half[i] - std::fabs(p[i]) < depth) {
      depth = half[i] - std::fabs(p[i]);
      axis = i;
    }
  *normal = btVector3(0, 0, 0);
  (*normal)[axis] = p[axis] < 0 ? -1 : 1;
  return -depth;
}

}  // namespace engine::detail
