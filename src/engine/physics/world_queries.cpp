// Ray, sweep and overlap queries on Bullet's broadphase and narrowphase, with
// the layer-mask and trigger filtering the game expects.

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Sweeps that Bullet reports as touching at their very start come from shapes
// the swept shape already overlaps; those are not hits.
constexpr float kStartOverlapFraction = 1e-6f;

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
// ignored one, a trigger only when triggers count, and own a shape on a
// layer of the mask (each shape is checked again when it reports a hit).
struct Filtering {
  const PhysicsWorld::Impl& world;
  const QueryFilter& filter;
  bool skipDynamic = false;

  const Actor* Accept(const btCollisionObject* object) const {
    const Actor* a = world.FromObject(object);
    if (!a || !a->inWorld) return nullptr;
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

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const Filtering& f, bool all) : filtering(f), collectAll(all) {}
  const Filtering& filtering;
  bool collectAll;
  struct Result {
    const Actor* actor;
    int shape;
    float fraction;
    btVector3 normal;
  };
  std::vector<Result> results;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filtering.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject)) !=
           nullptr;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const Actor* a = filtering.Accept(r.m_collisionObject);
    if (!a) return m_closestHitFraction;
    const int shape = filtering.world.ShapeIndex(
        *a, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!filtering.AcceptShape(*a, shape)) return m_closestHitFraction;
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (collectAll) {
      results.push_back({a, shape, static_cast<float>(r.m_hitFraction), n});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    if (results.empty())
      results.push_back({a, shape, static_cast<float>(r.m_hitFraction), n});
    else if (r.m_hitFraction < results[0].fraction)
      results[0] = {a, shape, static_cast<float>(r.m_hitFraction), n};
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = results[0].fraction;
    return m_closestHitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const Filtering& f, bool all) : filtering(f), collectAll(all) {}
  const Filtering& filtering;
  bool collectAll;
  // Set for the character's sweeps: a shape touched at the very start counts
  // when the sweep heads into it (the capsule rests against it), so it
  // blocks instead of being passed through.
  bool keepStartTouches = false;
  btVector3 direction{0, 0, 0};
  struct Result {
    const Actor* actor;
    int shape;
    float fraction;
    btVector3 normal;
    btVector3 point;
  };
  std::vector<Result> results;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filtering.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject)) !=
           nullptr;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    if (r.m_hitFraction <= kStartOverlapFraction) return m_closestHitFraction;
    const Actor* a = filtering.Accept(r.m_hitCollisionObject);
    if (!a) return m_closestHitFraction;
    const int shape = filtering.world.ShapeIndex(
        *a, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!filtering.AcceptShape(*a, shape)) return m_closestHitFraction;
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Result result{a, shape, static_cast<float>(r.m_hitFraction), n, r.m_hitPointLocal};
    if (collectAll) {
      results.push_back(result);
      return m_closestHitFraction;
    }
    if (results.empty())
      results.push_back(result);
    else if (result.fraction < results[0].fraction)
      results[0] = result;
    m_closestHitFraction = results[0].fraction;
    return m_closestHitFraction;
  }
};

struct ContactCallback : btCollisionWorld::ContactResultCallback {
  ContactCallback(const Filtering& f, const btCollisionObject* q) : filtering(f), query(q) {}
  const Filtering& filtering;
  const btCollisionObject* query;
  struct Result {
    const Actor* actor;
    int shape;
    float distance;     // most negative point
    btVector3 outward;  // from the other shape towards the query shape
  };
  std::vector<Result> results;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filtering.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject)) !=
           nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    const bool queryIsFirst = w0->getCollisionObject() == query;
    const btCollisionObject* other =
        queryIsFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    const Actor* a = filtering.Accept(other);
    if (!a) return 0;
    const int shape = filtering.world.ShapeIndex(*a, queryIsFirst ? i1 : i0);
    if (!filtering.AcceptShape(*a, shape)) return 0;
    // Bullet's normal points from the second object towards the first.
    const btVector3 outward = queryIsFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    for (Result& r : results)
      if (r.actor == a && r.shape == shape) {
        if (cp.getDistance() < r.distance) {
          r.distance = cp.getDistance();
          r.outward = outward;
        }
        return 0;
      }
    results.push_back({a, shape, static_cast<float>(cp.getDistance()), outward});
    return 0;
  }
};

QueryHit MakeHit(const PhysicsWorld::Impl& w, const Actor& a, int shape, Vector3 point,
                 Vector3 normal, float distance) {
  QueryHit h;
  h.point = point;
  h.normal = normal.normalized();
  h.distance = distance;
  h.actor = w.IdOf(a);
  h.shape = shape;
  h.user = a.shapes[shape].desc.user;
  return h;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                           const QueryFilter& filter, QueryHit* hit) const {
  btVector3 dir;
  const float length = ClampDistance(maxDistance);
  if (!origin.IsFinite() || !FiniteDirection(direction, &dir) || !(length > 0)) return false;
  const btVector3 from = ToBt(origin);
  const btVector3 to = from + dir * length;
  Filtering filtering{*impl_, filter};
  RayCallback cb(filtering, false);
  impl_->world->rayTest(from, to, cb);
  if (cb.results.empty()) return false;
  const auto& r = cb.results[0];
  if (hit) {
    const float distance = r.fraction * length;
    *hit = MakeHit(*impl_, *r.actor, r.shape, FromBt(from + dir * distance), FromBt(r.normal),
                   distance);
  }
  return true;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                             const QueryFilter& filter, std::vector<QueryHit>& hits) const {
  btVector3 dir;
  const float length = ClampDistance(maxDistance);
  if (!origin.IsFinite() || !FiniteDirection(direction, &dir) || !(length > 0)) return 0;
  const btVector3 from = ToBt(origin);
  Filtering filtering{*impl_, filter};
  RayCallback cb(filtering, true);
  impl_->world->rayTest(from, from + dir * length, cb);
  std::sort(cb.results.begin(), cb.results.end(),
            [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
  for (const auto& r : cb.results) {
    const float distance = r.fraction * length;
    hits.push_back(MakeHit(*impl_, *r.actor, r.shape, FromBt(from + dir * distance),
                           FromBt(r.normal), distance));
  }
  return static_cast<int>(cb.results.size());
}

namespace {

template <class Callback>
void Sweep(const PhysicsWorld::Impl& w, const btConvexShape& shape, const btVector3& from,
           const btVector3& to, Callback& cb) {
  const btTransform start(btQuaternion::getIdentity(), from);
  const btTransform end(btQuaternion::getIdentity(), to);
  w.world->convexSweepTest(&shape, start, end, cb, 0);
}

}  // namespace

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              const QueryFilter& filter, QueryHit* hit) const {
  btVector3 dir;
  const float length = ClampDistance(maxDistance);
  if (!origin.IsFinite() || !FiniteDirection(direction, &dir) || !(length > 0) ||
      !std::isfinite(radius) || !(radius > 0))
    return false;
  btSphereShape sphere(radius);
  const btVector3 from = ToBt(origin);
  Filtering filtering{*impl_, filter};
  SweepCallback cb(filtering, false);
  Sweep(*impl_, sphere, from, from + dir * length, cb);
  if (cb.results.empty()) return false;
  const auto& r = cb.results[0];
  if (hit)
    *hit =
        MakeHit(*impl_, *r.actor, r.shape, FromBt(r.point), FromBt(r.normal), r.fraction * length);
  return true;
}

int PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                const QueryFilter& filter, std::vector<QueryHit>& hits) const {
  btVector3 dir;
  const float length = ClampDistance(maxDistance);
  if (!origin.IsFinite() || !FiniteDirection(direction, &dir) || !(length > 0) ||
      !std::isfinite(radius) || !(radius > 0))
    return 0;
  btSphereShape sphere(radius);
  const btVector3 from = ToBt(origin);
  Filtering filtering{*impl_, filter};
  SweepCallback cb(filtering, true);
  Sweep(*impl_, sphere, from, from + dir * length, cb);
  std::sort(cb.results.begin(), cb.results.end(),
            [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
  for (const auto& r : cb.results)
    hits.push_back(
        MakeHit(*impl_, *r.actor, r.shape, FromBt(r.point), FromBt(r.normal), r.fraction * length));
  return static_cast<int>(cb.results.size());
}

int PhysicsWorld::OverlapSphere(Vector3 centre, float radius, const QueryFilter& filter,
                                std::vector<QueryHit>& hits) const {
  if (!centre.IsFinite() || !std::isfinite(radius) || !(radius > 0)) return 0;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  probe.setUserIndex(-1);
  Filtering filtering{*impl_, filter};
  ContactCallback cb(filtering, &probe);
  impl_->world->contactTest(&probe, cb);
  std::sort(cb.results.begin(), cb.results.end(), [](const auto& x, const auto& y) {
    return x.actor->serial != y.actor->serial ? x.actor->serial < y.actor->serial
                                              : x.shape < y.shape;
  });
  for (const auto& r : cb.results)
    hits.push_back(MakeHit(*impl_, *r.actor, r.shape, centre, FromBt(r.outward), 0));
  return static_cast<int>(cb.results.size());
}

bool PhysicsWorld::CapsuleSweep(Vector3 centre, float radius, float height, Vector3 direction,
                                float maxDistance, const QueryFilter& filter, QueryHit* hit) const {
  btVector3 dir;
  const float length = ClampDistance(maxDistance);
  if (!centre.IsFinite() || !FiniteDirection(direction, &dir) || !(length > 0) ||
      !std::isfinite(radius) || !(radius > 0) || !std::isfinite(height))
    return false;
  btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
  QueryFilter solid = filter;
  solid.hitTriggers = false;
  const btVector3 from = ToBt(centre);
  Filtering filtering{*impl_, solid};
  SweepCallback cb(filtering, false);
  cb.keepStartTouches = true;
  cb.direction = dir;
  Sweep(*impl_, capsule, from, from + dir * length, cb);
  if (cb.results.empty()) return false;
  const auto& r = cb.results[0];
  if (hit)
    *hit =
        MakeHit(*impl_, *r.actor, r.shape, FromBt(r.point), FromBt(r.normal), r.fraction * length);
  return true;
}

int PhysicsWorld::CapsulePenetration(Vector3 centre, float radius, float height, float clearance,
                                     const QueryFilter& filter, Vector3* push) const {
  if (push) *push = Vector3::zero();
  if (!centre.IsFinite() || !std::isfinite(radius) || !(radius > 0) || !std::isfinite(height))
    return 0;
  btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
  btCollisionObject probe;
  probe.setCollisionShape(&capsule);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  probe.setUserIndex(-1);
  QueryFilter solid = filter;
  solid.hitTriggers = false;
  Filtering filtering{*impl_, solid, true};
  ContactCallback cb(filtering, &probe);
  cb.m_closestDistanceThreshold = std::max(0.0f, clearance * 0.5f);
  impl_->world->contactTest(&probe, cb);
  int count = 0;
  btVector3 total(0, 0, 0);
  for (const auto& r : cb.results) {
    total += r.outward * (clearance - r.distance);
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
  // A point within this of a face lies on it (Bullet rounds box edges by
  // the collision margin, so edge contacts sit slightly inside both faces).
  const btScalar tolerance = static_cast<const btBoxShape*>(s.shape.get())->getMargin() + 0.01f;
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
