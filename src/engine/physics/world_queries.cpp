// Ray, sweep and overlap queries: Bullet's broadphase finds the candidates,
// the closed forms of analytic.h test them. Only an upright capsule against
// a tilted box or a capsule that is not upright falls back to Bullet's GJK.

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/analytic.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

using analytic::RayHit;

constexpr btScalar kParallel = 1 - 1e-4f;
// Bullet's sweeps report shapes they start touching as hits at fraction 0;
// those are the start overlaps the fallback drops.
constexpr btScalar kStartOverlapFraction = 1e-6f;

bool FiniteDirection(Vector3 direction, btVector3* unit) {
  if (!direction.IsFinite()) return false;
  const float length = direction.magnitude();
  if (!(length > 1e-8f)) return false;
  *unit = ToBt(direction / length);
  return true;
}

float ClampDistance(float maxDistance) {
  if (std::isnan(maxDistance)) return -1;
  return std::min(maxDistance, kMaxQueryDistance);
}

// The filtering every query shares: the actor must be in the world, not the
// ignored one, a trigger only when triggers count, and have a shape on a
// layer of the mask; each shape is checked again on its own.
struct Filtering {
  const PhysicsWorld::Impl& world;
  const QueryFilter& filter;
  bool skipDynamic = false;

  const Actor* Accept(const Actor* a) const {
    if (!a || !a->alive || !a->inWorld) return nullptr;
    if (filter.ignore && world.IdOf(*a) == filter.ignore) return nullptr;
    if (a->trigger && !filter.hitTriggers) return nullptr;
    if (skipDynamic && a->kind == ActorKind::Dynamic) return nullptr;
    if (!(a->shapeLayerBits & static_cast<uint32_t>(filter.layerMask))) return nullptr;
    return a;
  }
  bool AcceptShape(const Actor& a, int shape) const {
    const ShapeSlot& s = a.shapes[shape];
    if (!((static_cast<uint32_t>(filter.layerMask) >> s.desc.layer) & 1u)) return false;
    return !filter.accept || filter.accept(s.desc.user, filter.acceptContext);
  }
};

// Walks, nearest box first, the shapes whose boxes (grown by `grow`) a ray
// from `o` along the unit `d` meets before `*best`, in both query trees.
// `visit(actor, shape, best)` may lower *best (a closest-hit query), which
// prunes the rest of the walk.
template <class Fn>
void VisitAlong(const PhysicsWorld::Impl& w, const btVector3& o, const btVector3& d, btScalar* best,
                const btVector3& grow, Fn&& visit) {
  btVector3 inverse;
  for (int i = 0; i < 3; ++i)
    inverse[i] =
        std::fabs(d[i]) < 1e-12f ? (d[i] < 0 ? -BT_LARGE_FLOAT : BT_LARGE_FLOAT) : 1 / d[i];
  for (const QueryTree* tree : {&w.staticTree, &w.movingTree})
    tree->Ray(o, inverse, grow, best, [&](int item, btScalar* limit) {
      const QueryTree::Item& it = tree->item(item);
      if (const Actor* a = w.actors[it.actor].get()) visit(a, it.shape, limit);
    });
}

// Walks the shapes whose boxes overlap min..max, in both query trees.
template <class Fn>
void VisitBox(const PhysicsWorld::Impl& w, const btVector3& min, const btVector3& max, Fn&& visit) {
  for (const QueryTree* tree : {&w.staticTree, &w.movingTree})
    tree->Overlap(min, max, [&](int item) {
      const QueryTree::Item& it = tree->item(item);
      if (const Actor* a = w.actors[it.actor].get()) visit(a, it.shape);
    });
}

// A ray (inflate 0) or a sphere of radius `inflate` moving along `d` against
// one shape, in world space. `point` is where the surfaces meet.
bool CastShape(const PhysicsWorld::Impl& w, const Actor& a, int shape, const btVector3& o,
               const btVector3& d, btScalar maxT, btScalar inflate, RayHit* hit, btVector3* point) {
  const ShapeGeometry& g = a.shapes[shape].desc.geometry;
  const btTransform t = w.ShapeWorld(a, shape);
  const btMatrix3x3& basis = t.getBasis();
  const btVector3 lo = t.invXform(o);
  const btVector3 ld = basis.transpose() * d;
  RayHit h;
  bool found = false;
  switch (g.type) {
    case ShapeType::Box:
      found = analytic::RayRoundedBox(lo, ld, maxT, ToBt(g.halfExtents), inflate, &h);
      break;
    case ShapeType::Sphere:
      found = analytic::RaySphere(lo, ld, maxT, btVector3(0, 0, 0), g.radius + inflate, &h);
      break;
    case ShapeType::Capsule: {
      btVector3 half(0, 0, 0);
      half[g.axis] = std::max(0.0f, g.height * 0.5f - g.radius);
      found = analytic::RayCapsule(lo, ld, maxT, -half, half, g.radius + inflate, &h);
      break;
    }
  }
  if (!found) return false;
  h.normal = (basis * h.normal).normalized();
  if (hit) *hit = h;
  if (point) *point = o + d * h.t - h.normal * inflate;
  return true;
}

struct Found {
  const Actor* actor = nullptr;
  int shape = 0;
  btScalar t = 0;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

QueryHit MakeHit(const PhysicsWorld::Impl& w, const Found& f) {
  QueryHit h;
  h.point = FromBt(f.point);
  h.normal = FromBt(f.normal).normalized();
  h.distance = f.t;
  h.actor = w.IdOf(*f.actor);
  h.shape = f.shape;
  h.user = f.actor->shapes[f.shape].desc.user;
  return h;
}

// Every shape a ray or sphere cast meets, or only the closest.
void Cast(const PhysicsWorld::Impl& w, const QueryFilter& filter, const btVector3& o,
          const btVector3& d, btScalar length, btScalar radius, bool all, std::vector<Found>& out) {
  Filtering filtering{w, filter};
  btScalar best = length;
  VisitAlong(w, o, d, &best, btVector3(radius, radius, radius),
             [&](const Actor* actor, int s, btScalar* limit) {
               const Actor* a = filtering.Accept(actor);
               if (!a || !filtering.AcceptShape(*a, s)) return;
               RayHit h;
               btVector3 p;
               if (!CastShape(w, *a, s, o, d, *limit, radius, &h, &p)) return;
               if (all) {
                 out.push_back({a, s, h.t, h.normal, p});
               } else if (out.empty() || h.t < out[0].t) {
                 out.assign(1, {a, s, h.t, h.normal, p});
                 *limit = h.t;
               }
             });
  if (all)
    std::sort(out.begin(), out.end(), [](const Found& x, const Found& y) {
      return x.t != y.t ? x.t < y.t : x.actor->serial < y.actor->serial;
    });
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                           const QueryFilter& filter, QueryHit* hit) const {
  impl_->BuildTrees();
  btVector3 dir;
  const float length = ClampDistance(maxDistance);
  if (!origin.IsFinite() || !FiniteDirection(direction, &dir) || !(length > 0)) return false;
  std::vector<Found> found;
  Cast(*impl_, filter, ToBt(origin), dir, length, 0, false, found);
  if (found.empty()) return false;
  if (hit) *hit = MakeHit(*impl_, found[0]);
  return true;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                             const QueryFilter& filter, std::vector<QueryHit>& hits) const {
  impl_->BuildTrees();
  btVector3 dir;
  const float length = ClampDistance(maxDistance);
  if (!origin.IsFinite() || !FiniteDirection(direction, &dir) || !(length > 0)) return 0;
  std::vector<Found> found;
  Cast(*impl_, filter, ToBt(origin), dir, length, 0, true, found);
  for (const Found& f : found) hits.push_back(MakeHit(*impl_, f));
  return static_cast<int>(found.size());
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              const QueryFilter& filter, QueryHit* hit) const {
  impl_->BuildTrees();
  btVector3 dir;
  const float length = ClampDistance(maxDistance);
  if (!origin.IsFinite() || !FiniteDirection(direction, &dir) || !(length > 0) ||
      !std::isfinite(radius) || !(radius > 0))
    return false;
  std::vector<Found> found;
  Cast(*impl_, filter, ToBt(origin), dir, length, radius, false, found);
  if (found.empty()) return false;
  if (hit) *hit = MakeHit(*impl_, found[0]);
  return true;
}

int PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                const QueryFilter& filter, std::vector<QueryHit>& hits) const {
  impl_->BuildTrees();
  btVector3 dir;
  const float length = ClampDistance(maxDistance);
  if (!origin.IsFinite() || !FiniteDirection(direction, &dir) || !(length > 0) ||
      !std::isfinite(radius) || !(radius > 0))
    return 0;
  std::vector<Found> found;
  Cast(*impl_, filter, ToBt(origin), dir, length, radius, true, found);
  for (const Found& f : found) hits.push_back(MakeHit(*impl_, f));
  return static_cast<int>(found.size());
}

namespace {

// How far a point is outside a shape (negative inside), and the outward
// direction there.
btScalar PointDistance(const PhysicsWorld::Impl& w, const Actor& a, int shape, const btVector3& p,
                       btVector3* outward) {
  const ShapeGeometry& g = a.shapes[shape].desc.geometry;
  const btTransform t = w.ShapeWorld(a, shape);
  const btVector3 lp = t.invXform(p);
  btVector3 n(0, 1, 0);
  btScalar dist = 0;
  switch (g.type) {
    case ShapeType::Box: {
      dist = analytic::BoxSignedDistance(lp, ToBt(g.halfExtents), &n);
      break;
    }
    case ShapeType::Sphere: {
      const btScalar len = lp.length();
      if (len > 0) n = lp / len;
      dist = len - g.radius;
      break;
    }
    case ShapeType::Capsule: {
      btVector3 half(0, 0, 0);
      half[g.axis] = std::max(0.0f, g.height * 0.5f - g.radius);
      btVector3 q;
      const btScalar len = std::sqrt(analytic::SegmentPointDistanceSq(-half, half, lp, &q));
      if (len > 0) n = (lp - q) / len;
      dist = len - g.radius;
      break;
    }
  }
  if (outward) *outward = (t.getBasis() * n).normalized();
  return dist;
}

}  // namespace

int PhysicsWorld::OverlapSphere(Vector3 centre, float radius, const QueryFilter& filter,
                                std::vector<QueryHit>& hits) const {
  if (!centre.IsFinite() || !std::isfinite(radius) || !(radius > 0)) return 0;
  impl_->BuildTrees();
  const btVector3 c = ToBt(centre);
  const btVector3 r(radius, radius, radius);
  Filtering filtering{*impl_, filter};
  std::vector<Found> found;
  VisitBox(*impl_, c - r, c + r, [&](const Actor* actor, int s) {
    const Actor* a = filtering.Accept(actor);
    if (!a || !filtering.AcceptShape(*a, s)) return;
    btVector3 n;
    if (PointDistance(*impl_, *a, s, c, &n) <= radius) found.push_back({a, s, 0, n, c});
  });
  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
    return x.actor->serial != y.actor->serial ? x.actor->serial < y.actor->serial
                                              : x.shape < y.shape;
  });
  for (const Found& f : found) hits.push_back(MakeHit(*impl_, f));
  return static_cast<int>(found.size());
}

// ---- The upright capsule of the character motor ----

namespace {

const btVector3 kUp(0, 1, 0);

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

// The capsule: centre c, radius R, half length of its axis segment hs.
bool SweepCapsuleShape(const PhysicsWorld::Impl& w, const Actor& a, int shape, const btVector3& c,
                       btScalar R, btScalar hs, const btVector3& d, btScalar maxT, Found* out) {
  const ShapeGeometry& g = a.shapes[shape].desc.geometry;
  const btTransform t = w.ShapeWorld(a, shape);
  const btMatrix3x3& basis = t.getBasis();
  RayHit h;
  switch (g.type) {
    case ShapeType::Sphere: {
      // The sphere's centre moving backwards against the capsule standing still.
      const btVector3 s = t.getOrigin();
      if (!analytic::RayCapsule(s, -d, maxT, c - kUp * hs, c + kUp * hs, R + g.radius, &h))
        return false;
      const btVector3 n = -h.normal;
      *out = {&a, shape, h.t, n, s + n * g.radius};
      return true;
    }
    case ShapeType::Capsule: {
      btVector3 axis(0, 0, 0);
      axis[g.axis] = 1;
      axis = basis * axis;
      if (std::fabs(axis.dot(kUp)) < kParallel) break;
      // Two upright capsules: one capsule as long as both, met by the centre.
      const btScalar hq = std::max(0.0f, g.height * 0.5f - g.radius);
      const btVector3 q = t.getOrigin();
      if (!analytic::RayCapsule(c, d, maxT, q - kUp * (hq + hs), q + kUp * (hq + hs), R + g.radius,
                                &h))
        return false;
      const btVector3 centre = c + d * h.t;
      btVector3 onAxis;
      analytic::SegmentPointDistanceSq(q - kUp * hq, q + kUp * hq, centre, &onAxis);
      *out = {&a, shape, h.t, h.normal, onAxis + h.normal * g.radius};
      return true;
    }
    case ShapeType::Box: {
      // A box with an axis standing upright: the capsule's segment lengthens
      // the box along that axis, and its centre meets a rounded box.
      const btVector3 u = basis.transpose() * kUp;
      int k = -1;
      for (int i = 0; i < 3; ++i)
        if (std::fabs(u[i]) >= kParallel) k = i;
      if (k < 0) break;
      const btVector3 half = ToBt(g.halfExtents);
      btVector3 grown = half;
      grown[k] += hs;
      const btVector3 lc = t.invXform(c);
      const btVector3 ld = basis.transpose() * d;
      if (!analytic::RayRoundedBox(lc, ld, maxT, grown, R, &h)) return false;
      const btVector3 contact = analytic::ClampToBox(lc + ld * h.t - h.normal * R, half);
      *out = {&a, shape, h.t, (basis * h.normal).normalized(), t(contact)};
      return true;
    }
  }
  // No closed form: Bullet's sweep against this one shape.
  btCapsuleShape capsule(R, 2 * hs);
  FallbackSweep cb;
  cb.direction = d;
  const btTransform from(btQuaternion::getIdentity(), c);
  const btTransform to(btQuaternion::getIdentity(), c + d * maxT);
  btCollisionWorld::objectQuerySingle(&capsule, from, to, a.body.get(), a.shapes[shape].shape.get(),
                                      t, cb, 0);
  if (!cb.found) return false;
  *out = {&a, shape, cb.fraction * maxT, cb.normal.normalized(), cb.point};
  return true;
}

// How far the capsule is from a shape (negative when overlapping), and the
// direction that takes it away.
bool CapsuleDistance(const PhysicsWorld::Impl& w, const Actor& a, int shape, const btVector3& c,
                     btScalar R, btScalar hs, btScalar* distance, btVector3* away) {
  const ShapeGeometry& g = a.shapes[shape].desc.geometry;
  const btTransform t = w.ShapeWorld(a, shape);
  const btMatrix3x3& basis = t.getBasis();
  switch (g.type) {
    case ShapeType::Sphere: {
      btVector3 q;
      const btVector3 s = t.getOrigin();
      const btScalar len =
          std::sqrt(analytic::SegmentPointDistanceSq(c - kUp * hs, c + kUp * hs, s, &q));
      *away = len > 0 ? (q - s) / len : kUp;
      *distance = len - R - g.radius;
      return true;
    }
    case ShapeType::Capsule: {
      btVector3 axis(0, 0, 0);
      axis[g.axis] = 1;
      axis = basis * axis;
      if (std::fabs(axis.dot(kUp)) < kParallel) return false;
      const btScalar hq = std::max(0.0f, g.height * 0.5f - g.radius);
      const btVector3 q = t.getOrigin();
      btVector3 offset = c - q;
      const btScalar dy = offset.dot(kUp);
      btVector3 side = offset - kUp * dy;
      const btScalar gap = std::max<btScalar>(0, std::fabs(dy) - hs - hq);
      btVector3 between = side + kUp * (dy < 0 ? -gap : gap);
      const btScalar len = between.length();
      *away = len > 0 ? between / len : kUp;
      *distance = len - R - g.radius;
      return true;
    }
    case ShapeType::Box: {
      const btVector3 u = basis.transpose() * kUp;
      int k = -1;
      for (int i = 0; i < 3; ++i)
        if (std::fabs(u[i]) >= kParallel) k = i;
      if (k < 0) return false;
      const btVector3 half = ToBt(g.halfExtents);
      btVector3 grown = half;
      grown[k] += hs;
      const btVector3 lc = t.invXform(c);
      // When the axis runs through the box, out through the nearest side.
      btVector3 n;
      const btScalar len = analytic::BoxSignedDistance(lc, grown, &n);
      *away = (basis * n).normalized();
      *distance = len - R;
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
bool PenetrationOf(const PhysicsWorld::Impl& w, const Actor& a, int shape, const btVector3& c,
                   btScalar R, btScalar hs, btScalar reach, btScalar* distance, btVector3* away) {
  if (CapsuleDistance(w, a, shape, c, R, hs, distance, away)) return true;
  btCapsuleShape probeShape(R, 2 * hs);
  btCollisionObject probe;
  probe.setCollisionShape(&probeShape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
  FallbackContact cb;
  cb.probe = &probe;
  cb.wantShape = shape;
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

bool PhysicsWorld::CapsuleSweep(Vector3 centre, float radius, float height, Vector3 direction,
                                float maxDistance, const QueryFilter& filter, QueryHit* hit) const {
  impl_->BuildTrees();
  btVector3 dir;
  const float length = ClampDistance(maxDistance);
  if (!centre.IsFinite() || !FiniteDirection(direction, &dir) || !(length > 0) ||
      !std::isfinite(radius) || !(radius > 0) || !std::isfinite(height))
    return false;
  const btScalar hs = std::max(0.0f, height * 0.5f - radius);
  QueryFilter solid = filter;
  solid.hitTriggers = false;
  Filtering filtering{*impl_, solid};
  const btVector3 c = ToBt(centre);
  Found best;
  bool found = false;
  btScalar limit = length;
  VisitAlong(*impl_, c, dir, &limit, btVector3(radius, radius + hs, radius),
             [&](const Actor* actor, int s, btScalar* reach) {
               const Actor* a = filtering.Accept(actor);
               if (!a || !filtering.AcceptShape(*a, s)) return;
               Found f;
               if (!SweepCapsuleShape(*impl_, *a, s, c, radius, hs, dir, *reach, &f)) return;
               if (!found || f.t < best.t) {
                 best = f;
                 found = true;
                 *reach = f.t;
               }
             });
  if (!found) return false;
  if (hit) *hit = MakeHit(*impl_, best);
  return true;
}

int PhysicsWorld::CapsulePenetration(Vector3 centre, float radius, float height, float clearance,
                                     const QueryFilter& filter, Vector3* push) const {
  if (push) *push = Vector3::zero();
  if (!centre.IsFinite() || !std::isfinite(radius) || !(radius > 0) || !std::isfinite(height))
    return 0;
  const btScalar hs = std::max(0.0f, height * 0.5f - radius);
  const btScalar reach = std::max(0.0f, clearance * 0.5f);
  impl_->BuildTrees();
  QueryFilter solid = filter;
  solid.hitTriggers = false;
  Filtering filtering{*impl_, solid, true};
  const btVector3 c = ToBt(centre);
  const btVector3 grow(radius + reach, radius + hs + reach, radius + reach);
  btVector3 total(0, 0, 0);
  int count = 0;
  VisitBox(*impl_, c - grow, c + grow, [&](const Actor* actor, int s) {
    const Actor* a = filtering.Accept(actor);
    if (!a || !filtering.AcceptShape(*a, s)) return;
    btScalar distance;
    btVector3 away;
    if (!PenetrationOf(*impl_, *a, s, c, radius, hs, reach, &distance, &away)) return;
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
  Filtering filtering{*impl_, solid};
  VisitBox(*impl_, ToBt(min), ToBt(max), [&](const Actor* actor, int s) {
    const Actor* a = filtering.Accept(actor);
    if (!a || !filtering.AcceptShape(*a, s)) return;
    out.actors.push_back(impl_->IdOf(*a));
    out.shapes.push_back(s);
    out.dynamic.push_back(a->kind == ActorKind::Dynamic);
  });
}

bool PhysicsWorld::CapsuleSweep(const ShapeSet& among, Vector3 centre, float radius, float height,
                                Vector3 direction, float maxDistance, QueryHit* hit) const {
  btVector3 dir;
  const float length = ClampDistance(maxDistance);
  if (!centre.IsFinite() || !FiniteDirection(direction, &dir) || !(length > 0) ||
      !std::isfinite(radius) || !(radius > 0) || !std::isfinite(height))
    return false;
  const btScalar hs = std::max(0.0f, height * 0.5f - radius);
  const btVector3 c = ToBt(centre);
  Found best;
  bool found = false;
  btScalar reach = length;
  for (size_t i = 0; i < among.actors.size(); ++i) {
    const Actor* a = impl_->Get(among.actors[i]);
    if (!a || !a->inWorld) continue;
    Found f;
    if (!SweepCapsuleShape(*impl_, *a, among.shapes[i], c, radius, hs, dir, reach, &f)) continue;
    if (!found || f.t < best.t) {
      best = f;
      found = true;
      reach = f.t;
    }
  }
  if (!found) return false;
  if (hit) *hit = MakeHit(*impl_, best);
  return true;
}

int PhysicsWorld::CapsulePenetration(const ShapeSet& among, Vector3 centre, float radius,
                                     float height, float clearance, Vector3* push) const {
  if (push) *push = Vector3::zero();
  if (!centre.IsFinite() || !std::isfinite(radius) || !(radius > 0) || !std::isfinite(height))
    return 0;
  const btScalar hs = std::max(0.0f, height * 0.5f - radius);
  const btScalar reach = std::max(0.0f, clearance * 0.5f);
  const btVector3 c = ToBt(centre);
  btVector3 total(0, 0, 0);
  int count = 0;
  for (size_t i = 0; i < among.actors.size(); ++i) {
    if (among.dynamic[i]) continue;
    const Actor* a = impl_->Get(among.actors[i]);
    if (!a || !a->inWorld) continue;
    btScalar distance;
    btVector3 away;
    if (!PenetrationOf(*impl_, *a, among.shapes[i], c, radius, hs, reach, &distance, &away))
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
