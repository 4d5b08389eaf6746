// The queries of the physics service, in terms of colliders.

#include "engine/core/transform.h"
#include "engine/physics/detail/service_state.h"
#include "engine/physics/physics_service.h"

namespace engine {

// The physics area's own types and helpers.
using namespace detail;
namespace {

RaycastHit ToHit(const QueryHit& h) {
  RaycastHit hit;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  // The user pointer of a service shape is its Collider, which is what makes this cast valid.
  hit.collider = static_cast<Collider*>(h.user);
  return hit;
}

// The service's scratch for `count` world hits.
std::span<QueryHit> Scratch(PhysicsService::State& s, size_t count) {
  // Grows but never shrinks, so repeated queries of the same size need no new memory: after a
  // query for 16 hits, one for 8 uses the first 8 entries. The returned span holds only until the
  // next call, which may move the buffer or overwrite it.
  if (s.queryHits.size() < count) s.queryHits.resize(count);
  return std::span<QueryHit>(s.queryHits.data(), count);
}

QueryFilter MakeFilter(const PhysicsService& s, int mask, QueryTriggerInteraction triggers) {
  QueryFilter f;
  f.layerMask = mask;
  // An explicit choice by the caller overrides the service's setting, which counts only for
  // UseGlobal: with queriesHitTriggers off, UseGlobal skips triggers while Collide still finds
  // them.
  f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                  (triggers == QueryTriggerInteraction::UseGlobal && s.queriesHitTriggers);
  return f;
}

}  // namespace

std::optional<RaycastHit> PhysicsService::Raycast(Vector3 origin, Vector3 direction,
                                                  float maxDistance, int mask,
                                                  QueryTriggerInteraction triggers) {
  // A full sync runs only if none has been done in this frame; otherwise just the colliders
  // waiting to join are added. A Transform moved after that sync is therefore not generally seen
  // by queries until the next one, unless SyncTransforms is called.
  SyncIfStale();
  const std::optional<QueryHit> h =
      state_->physics.Raycast(origin, direction, maxDistance, MakeFilter(*this, mask, triggers));
  if (!h) return std::nullopt;
  return ToHit(*h);
}

HitCount PhysicsService::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                                    QueryTriggerInteraction triggers, std::span<RaycastHit> out) {
  SyncIfStale();
  // The scratch span is as long as the caller's, so the number of hits the world can return also
  // fits in out.
  const std::span<QueryHit> hits = Scratch(*state_, out.size());
  const HitCount n = state_->physics.RaycastAll(origin, direction, maxDistance,
                                                MakeFilter(*this, mask, triggers), hits);
  // Keeps the order in which the world returned the hits; entries of out past n.count are left
  // untouched.
  for (int i = 0; i < n.count; ++i) out[i] = ToHit(hits[i]);
  return n;
}

std::optional<RaycastHit> PhysicsService::SphereCast(Vector3 origin, float radius,
                                                     Vector3 direction, float maxDistance, int mask,
                                                     QueryTriggerInteraction triggers) {
  SyncIfStale();
  const std::optional<QueryHit> h = state_->physics.SphereCast(
      origin, radius, direction, maxDistance, MakeFilter(*this, mask, triggers));
  // No hit is an empty optional, so callers need not read a distance to tell a miss.
  if (!h) return std::nullopt;
  return ToHit(*h);
}

HitCount PhysicsService::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                       float maxDistance, int mask,
                                       QueryTriggerInteraction triggers,
                                       std::span<RaycastHit> out) {
  SyncIfStale();
  // Shares its buffer with the other multi-hit queries, so the results are copied to out before
  // returning.
  const std::span<QueryHit> hits = Scratch(*state_, out.size());
  const HitCount n = state_->physics.SphereCastAll(origin, radius, direction, maxDistance,
                                                   MakeFilter(*this, mask, triggers), hits);
  for (int i = 0; i < n.count; ++i) out[i] = ToHit(hits[i]);
  return n;
}

HitCount PhysicsService::OverlapSphere(Vector3 center, float radius, int mask,
                                       QueryTriggerInteraction triggers, std::span<Collider*> out) {
  SyncIfStale();
  const std::span<QueryHit> hits = Scratch(*state_, out.size());
  const HitCount n =
      state_->physics.OverlapSphere(center, radius, MakeFilter(*this, mask, triggers), hits);
  // These are raw pointers, unlike the Ref in a RaycastHit, so a caller that keeps them past the
  // collider's life must hold its own Refs.
  for (int i = 0; i < n.count; ++i) out[i] = static_cast<Collider*>(hits[i].user);
  return n;
}

HitCount PhysicsService::GetStaticColliders(std::span<StaticColliderInfo> out,
                                            bool includeTriggers) {
  SyncIfStale();
  HitCount n;
  state_->physics.ForEachStaticShape([&](const StaticShapeView& v) {
    // Tested before the room in out, so a trigger that was not asked for cannot mark the result as
    // truncated.
    if (v.isTrigger && !includeTriggers) return;
    // Truncated means that at least one more matching shape was found after out was full: with
    // room for 2, three shapes give count 2 and truncated, while two give count 2 without it. The
    // return leaves only this callback, not the walk over the shapes.
    if (static_cast<size_t>(n.count) == out.size()) {
      n.truncated = true;
      return;
    }
    const auto* c = static_cast<const Collider*>(v.user);
    StaticColliderInfo info;
    info.collider = c;
    info.shape = v.geometry;
    info.position = v.position;
    info.rotation = v.rotation;
    info.bounds = Bounds::FromMinMax(v.boundsMin, v.boundsMax);
    info.layer = v.layer;
    // Read from the component, while the shape, pose, bounds and layer come from the physics
    // world.
    info.walkable = c->walkable;
    info.isTrigger = v.isTrigger;
    out[n.count++] = info;
  });
  return n;
}

// Uses the same trigger rule as GetStaticColliders, so with the same argument it gives the span
// size needed there.
int PhysicsService::StaticColliderCount(bool includeTriggers) {
  SyncIfStale();
  int count = 0;
  state_->physics.ForEachStaticShape([&](const StaticShapeView& v) {
    if (!v.isTrigger || includeTriggers) ++count;
  });
  return count;
}

// Returns the bounds the physics world holds for the collider's shape. Without a record, actor or
// shape, the result is a box of zero size at the Transform's position, so its centre is still
// usable.
Bounds PhysicsService::BoundsOf(const Collider& c) {
  SyncIfStale();
  const int index = PhysicsAccess::Index(c);
  Bounds none(c.transform().position(), Vector3::zero());
  if (index < 0) return none;
  const ColliderRecord& r = state_->colliders[index];
  ActorHandle actor = r.actor;
  int shape = r.shape;
  // A body shape lives on its body's actor, not on one of its own, and r.shape is its index there;
  // other placements use the record's own actor.
  if (r.placement == Placement::BodyShape && r.body >= 0) actor = state_->bodies[r.body].actor;
  Vector3 mn, mx;
  if (!actor || shape < 0 || !state_->physics.ShapeBounds(actor, shape, &mn, &mx)) return none;
  return Bounds::FromMinMax(mn, mx);
}

}  // namespace engine
