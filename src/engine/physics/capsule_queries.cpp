// The upright capsule of the character capsule's moves: sweeps, the push out
// of what it overlaps, and the surface a hit lies on. Closed forms where the
// shape allows (spheres, upright capsules, boxes with an upright axis);
// Bullet's GJK for a tilted box or capsule.

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/analytic.h"
#include "engine/physics/detail/query_support.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"

namespace engine {

// The physics area's own types and helpers.
using namespace detail;
namespace {

using detail::QueryShape;
using detail::RayHit;

const btVector3 kUp(0, 1, 0);
constexpr btScalar kParallel = 1 - 1e-4f;
// Bullet's sweeps report shapes they start touching as hits at fraction 0;
// those are the start overlaps the fallback drops.
constexpr btScalar kStartOverlapFraction = 1e-6f;

// The capsule: center c, radius R, half length hs of its axis segment.
struct Capsule {
  btVector3 c;
  btScalar R = 0, hs = 0;
};

bool CheckCapsule(Vector3 center, float radius, float height, Capsule* out) {
  if (!center.IsFinite() || !std::isfinite(radius) || !(radius > 0) || !std::isfinite(height))
    return false;
  out->c = ToBt(center);
  out->R = radius;
  out->hs = std::max(0.0f, height * 0.5f - radius);
  return true;
}

// A sweep's capsule, unit direction and traced length, or false when any of them is unusable.
bool CheckSweep(Vector3 center, float radius, float height, Vector3 direction, float maxDistance,
                Capsule* cap, btVector3* dir, float* length) {
  *length = detail::ClampDistance(maxDistance);
  return CheckCapsule(center, radius, height, cap) && detail::FiniteDirection(direction, dir) &&
         *length > 0;
}

// Which local axis of a box stands upright, or -1.
int UprightAxis(const btMatrix3x3& basis) {
  const btVector3 u = basis.transpose() * kUp;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(u[i]) >= kParallel) return i;
  return -1;
}

bool CapsuleIsUpright(const QueryShape& q) {
  btVector3 axis(0, 0, 0);
  axis[static_cast<int>(q.geometry.axis)] = 1;
  return std::fabs((q.pose.getBasis() * axis).dot(kUp)) >= kParallel;
}

// Bullet's sweep for the cases without a closed form here, kept to one shape.
struct FallbackSweep : btCollisionWorld::ConvexResultCallback {
  btVector3 direction;
  bool found = false;
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A shape touched at the very start counts only when the sweep heads into it.
    if (r.m_hitFraction <= kStartOverlapFraction && n.dot(direction) >= 0)
      return m_closestHitFraction;
    if (r.m_hitFraction < fraction) {
      found = true;
      fraction = r.m_hitFraction;
      normal = n;
      point = r.m_hitPointLocal;
      m_closestHitFraction = fraction;
    }
    return m_closestHitFraction;
  }
};

bool SweepFallback(const PhysicsWorld::Impl& w, const QueryShape& q, const Capsule& cap,
                   const btVector3& d, btScalar maxT, QueryHit* out) {
  const Actor& a = *w.actors[q.actor];
  btCapsuleShape capsule(cap.R, 2 * cap.hs);
  FallbackSweep cb;
  cb.direction = d;
  const btTransform from(btQuaternion::getIdentity(), cap.c);
  const btTransform to(btQuaternion::getIdentity(), cap.c + d * maxT);
  btCollisionWorld::objectQuerySingle(&capsule, from, to, a.body.get(),
                                      a.shapes[q.shape].shape.get(), q.pose, cb, 0);
  if (!cb.found) return false;
  *out = MakeHit(q, cb.fraction * maxT, cb.normal.normalized(), cb.point);
  return true;
}

bool SweepCapsuleShape(const PhysicsWorld::Impl& w, const QueryShape& q, const Capsule& cap,
                       const btVector3& d, btScalar maxT, QueryHit* out) {
  const ShapeGeometry& g = q.geometry;
  const btTransform& t = q.pose;
  const btMatrix3x3& basis = t.getBasis();
  const btVector3& c = cap.c;
  RayHit h;
  switch (g.type) {
    case ShapeType::Sphere: {
      // The sphere's center moving backwards against the capsule standing still.
      const btVector3 s = t.getOrigin();
      if (!detail::RayCapsule(s, -d, maxT, c - kUp * cap.hs, c + kUp * cap.hs, cap.R + g.radius,
                              &h))
        return false;
      const btVector3 n = -h.normal;
      *out = MakeHit(q, h.t, n, s + n * g.radius);
      return true;
    }
    case ShapeType::Capsule: {
      if (!CapsuleIsUpright(q)) break;
      // Two upright capsules: one capsule as long as both, met by the center.
      const btScalar hq = std::max(0.0f, g.height * 0.5f - g.radius);
      const btVector3 p = t.getOrigin();
      const btVector3 reach = kUp * (hq + cap.hs);
      if (!detail::RayCapsule(c, d, maxT, p - reach, p + reach, cap.R + g.radius, &h)) return false;
      btVector3 onAxis;
      detail::SegmentPointDistanceSq(p - kUp * hq, p + kUp * hq, c + d * h.t, &onAxis);
      *out = MakeHit(q, h.t, h.normal, onAxis + h.normal * g.radius);
      return true;
    }
    case ShapeType::Box: {
      // A box with an axis standing upright: the capsule's segment lengthens
      // the box along that axis, and its center meets a rounded box.
      const int k = UprightAxis(basis);
      if (k < 0) break;
      const btVector3 half = ToBt(g.halfExtents);
      btVector3 grown = half;
      grown[k] += cap.hs;
      const btVector3 lc = t.invXform(c);
      const btVector3 ld = basis.transpose() * d;
      if (!detail::RayRoundedBox(lc, ld, maxT, grown, cap.R, &h)) return false;
      const btVector3 contact = detail::ClampToBox(lc + ld * h.t - h.normal * cap.R, half);
      *out = MakeHit(q, h.t, (basis * h.normal).normalized(), t(contact));
      return true;
    }
  }
  return SweepFallback(w, q, cap, d, maxT, out);
}

// How far the capsule is from a shape (negative when overlapping), and the
// direction that takes it away; false when there is no closed form.
bool CapsuleDistance(const QueryShape& q, const Capsule& cap, btScalar* distance, btVector3* away) {
  const ShapeGeometry& g = q.geometry;
  const btTransform& t = q.pose;
  const btVector3& c = cap.c;
  switch (g.type) {
    case ShapeType::Sphere: {
      btVector3 p;
      const btVector3 s = t.getOrigin();
      const btScalar len =
          std::sqrt(detail::SegmentPointDistanceSq(c - kUp * cap.hs, c + kUp * cap.hs, s, &p));
      *away = len > 0 ? (p - s) / len : kUp;
      *distance = len - cap.R - g.radius;
      return true;
    }
    case ShapeType::Capsule: {
      if (!CapsuleIsUpright(q)) return false;
      const btScalar hq = std::max(0.0f, g.height * 0.5f - g.radius);
      const btVector3 offset = c - t.getOrigin();
      const btScalar dy = offset.dot(kUp);
      const btVector3 side = offset - kUp * dy;
      const btScalar gap = std::max<btScalar>(0, std::fabs(dy) - cap.hs - hq);
      const btVector3 between = side + kUp * (dy < 0 ? -gap : gap);
      const btScalar len = between.length();
      *away = len > 0 ? between / len : kUp;
      *distance = len - cap.R - g.radius;
      return true;
    }
    case ShapeType::Box: {
      const int k = UprightAxis(t.getBasis());
      if (k < 0) return false;
      btVector3 grown = ToBt(g.halfExtents);
      grown[k] += cap.hs;
      // When the axis runs through the box, out through the nearest side.
      btVector3 n;
      const btScalar len = detail::BoxSignedDistance(t.invXform(c), grown, &n);
      *away = (t.getBasis() * n).normalized();
      *distance = len - cap.R;
      return true;
    }
  }
  return false;
}

struct FallbackContact : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  int wantShape = 0;
  const PhysicsWorld::Impl* world = nullptr;
  const Actor* actor = nullptr;
  bool found = false;
  btScalar distance = BT_LARGE_FLOAT;
  btVector3 away{0, 0, 0};
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper*, int, int i1) override {
    const bool probeFirst = w0->getCollisionObject() == probe;
    if (world->ShapeIndex(*actor, probeFirst ? i1 : i0) != wantShape) return 0;
    if (cp.getDistance() < distance) {
      distance = cp.getDistance();
      away = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      found = true;
    }
    return 0;
  }
};

// The capsule's distance to one shape, by closed form or else by Bullet's
// contact test (reported only within `reach`).
bool PenetrationOf(const PhysicsWorld::Impl& w, const QueryShape& q, const Capsule& cap,
                   btScalar reach, btScalar* distance, btVector3* away) {
  if (CapsuleDistance(q, cap, distance, away)) return true;
  const Actor& a = *w.actors[q.actor];
  btCapsuleShape probeShape(cap.R, 2 * cap.hs);
  btCollisionObject probe;
  probe.setCollisionShape(&probeShape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), cap.c));
  FallbackContact cb;
  cb.probe = &probe;
  cb.wantShape = q.shape;
  cb.world = &w;
  cb.actor = &a;
  cb.m_closestDistanceThreshold = reach;
  w.world->contactPairTest(&probe, const_cast<btRigidBody*>(a.body.get()), cb);
  if (!cb.found) return false;
  *distance = cb.distance;
  *away = cb.away;
  return true;
}

}  // namespace

std::optional<QueryHit> PhysicsWorld::CapsuleSweep(Vector3 center, float radius, float height,
                                                   Vector3 direction, float maxDistance,
                                                   const QueryFilter& filter) const {
  impl_->BuildTrees();
  btVector3 dir;
  Capsule cap;
  float length;
  if (!CheckSweep(center, radius, height, direction, maxDistance, &cap, &dir, &length))
    return std::nullopt;
  QueryFilter solid = filter;
  solid.hitTriggers = false;
  std::optional<QueryHit> best;
  btScalar limit = length;
  const detail::QueryTree::RayPrep ray(cap.c, dir, btVector3(radius, radius + cap.hs, radius));
  detail::VisitAlong(*impl_, ray, &limit, [&](const QueryShape& q, btScalar* reach) {
    if (!detail::Accepts(solid, q)) return;
    QueryHit h;
    if (!SweepCapsuleShape(*impl_, q, cap, dir, *reach, &h)) return;
    if (!best || h.distance < best->distance) {
      best = h;
      *reach = h.distance;
    }
  });
  return best;
}

int PhysicsWorld::CapsulePenetration(Vector3 center, float radius, float height, float clearance,
                                     const QueryFilter& filter, Vector3* push) const {
  if (push) *push = Vector3::zero();
  Capsule cap;
  if (!CheckCapsule(center, radius, height, &cap)) return 0;
  const btScalar reach = std::max(0.0f, clearance * 0.5f);
  impl_->BuildTrees();
  QueryFilter solid = filter;
  solid.hitTriggers = false;
  const btVector3 grow(radius + reach, radius + cap.hs + reach, radius + reach);
  btVector3 total(0, 0, 0);
  int count = 0;
  detail::VisitBox(*impl_, cap.c - grow, cap.c + grow, [&](const QueryShape& q) {
    if (!detail::Accepts(solid, q, true)) return;
    btScalar distance;
    btVector3 away;
    if (!PenetrationOf(*impl_, q, cap, reach, &distance, &away)) return;
    if (distance >= reach) return;
    total += away * (clearance - distance);
    ++count;
  });
  if (push) *push = FromBt(total);
  return count;
}

void PhysicsWorld::GatherShapes(Vector3 min, Vector3 max, const QueryFilter& filter,
                                ShapeSet& out) const {
  out.Clear();
  if (!min.IsFinite() || !max.IsFinite()) return;
  impl_->BuildTrees();
  QueryFilter solid = filter;
  solid.hitTriggers = false;
  detail::VisitBox(*impl_, ToBt(min), ToBt(max), [&](const QueryShape& q) {
    if (!detail::Accepts(solid, q)) return;
    out.actors.push_back({q.actor, q.generation});
    out.shapes.push_back(q.shape);
    out.dynamic.push_back(q.dynamic);
  });
}

std::optional<QueryHit> PhysicsWorld::CapsuleSweep(const ShapeSet& among, Vector3 center,
                                                   float radius, float height, Vector3 direction,
                                                   float maxDistance) const {
  btVector3 dir;
  Capsule cap;
  float length;
  if (!CheckSweep(center, radius, height, direction, maxDistance, &cap, &dir, &length))
    return std::nullopt;
  std::optional<QueryHit> best;
  btScalar reach = length;
  for (size_t i = 0; i < among.actors.size(); ++i) {
    const Actor* a = impl_->Get(among.actors[i]);
    if (!a || !a->inWorld) continue;
    QueryHit h;
    if (!SweepCapsuleShape(*impl_, impl_->QueryShapeOf(*a, among.shapes[i]), cap, dir, reach, &h))
      continue;
    if (!best || h.distance < best->distance) {
      best = h;
      reach = h.distance;
    }
  }
  return best;
}

int PhysicsWorld::CapsulePenetration(const ShapeSet& among, Vector3 center, float radius,
                                     float height, float clearance, Vector3* push) const {
  if (push) *push = Vector3::zero();
  Capsule cap;
  if (!CheckCapsule(center, radius, height, &cap)) return 0;
  const btScalar reach = std::max(0.0f, clearance * 0.5f);
  btVector3 total(0, 0, 0);
  int count = 0;
  for (size_t i = 0; i < among.actors.size(); ++i) {
    if (among.dynamic[i]) continue;
    const Actor* a = impl_->Get(among.actors[i]);
    if (!a || !a->inWorld) continue;
    btScalar distance;
    btVector3 away;
    if (!PenetrationOf(*impl_, impl_->QueryShapeOf(*a, among.shapes[i]), cap, reach, &distance,
                       &away))
      continue;
    if (distance >= reach) continue;
    total += away * (clearance - distance);
    ++count;
  }
  if (push) *push = FromBt(total);
  return count;
}

Vector3 PhysicsWorld::SurfaceNormal(const QueryHit& hit, Vector3 contactNormal,
                                    bool preferUp) const {
  const Actor* a = impl_->Get(hit.actor);
  if (!a || hit.shape < 0 || hit.shape >= static_cast<int>(a->shapes.size())) return contactNormal;
  const ShapeSlot& s = a->shapes[hit.shape];
  if (s.desc.geometry.type != ShapeType::Box) return contactNormal;
  const btTransform t = impl_->ShapeWorld(*a, hit.shape);
  const btVector3 local = t.invXform(ToBt(hit.point));
  const btVector3 half = ToBt(s.desc.geometry.halfExtents);
  // A point this close to a face lies on it (contacts are exact up to
  // rounding; the fallback's are within Bullet's collision margin).
  const btScalar tolerance = 0.005f;
  btVector3 best(0, 0, 0);
  btScalar bestScore = -2;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(local[axis]) < half[axis] - tolerance) continue;
    btVector3 n(0, 0, 0);
    n[axis] = local[axis] >= 0 ? 1 : -1;
    const btVector3 world = t.getBasis() * n;
    const btScalar score = preferUp ? world.y() : world.dot(ToBt(contactNormal));
    if (score > bestScore) {
      bestScore = score;
      best = world;
    }
  }
  if (bestScore < -1.5f) return contactNormal;
  return FromBt(best);
}

}  // namespace engine
