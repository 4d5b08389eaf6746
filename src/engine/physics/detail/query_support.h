#pragma once

// Internal to the physics area: what the world's queries share: input checks, the filter test
// of one shape and the walks over both query trees.

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/query_tree.h"
#include "engine/physics/detail/world_impl.h"

namespace engine::detail {

// A finite, non-zero direction made unit length.
inline bool FiniteDirection(Vector3 direction, btVector3* unit) {
  if (!direction.IsFinite()) return false;
  const float length = direction.magnitude();
  if (!(length > 1e-8f)) return false;
  *unit = ToBt(direction / length);
  return true;
}

// The distance a query traces: negative for NaN, at most kMaxQueryDistance.
inline float ClampDistance(float maxDistance) {
  if (std::isnan(maxDistance)) return -1;
  return std::min(maxDistance, kMaxQueryDistance);
}

// Half the axis segment of a capsule, in its own frame.
inline btVector3 CapsuleHalfAxis(const ShapeGeometry& g) {
  btVector3 half(0, 0, 0);
  half[static_cast<int>(g.axis)] = std::max(0.0f, g.height * 0.5f - g.radius);
  return half;
}

// The hit of a cast on shape `q` at distance `t`, with its surface normal and contact point.
inline QueryHit MakeHit(const QueryShape& q, btScalar t, const btVector3& normal,
                        const btVector3& point) {
  QueryHit h;
  h.point = FromBt(point);
  h.normal = FromBt(normal).normalized();
  h.distance = t;
  h.actor = {q.actor, q.generation};
  h.shape = q.shape;
  h.user = q.user;
  return h;
}

// Whether a query with `filter` sees the shape: on a layer of the mask, a trigger only when
// triggers count, not of the ignored actor, and accepted by the filter's own test.
inline bool Accepts(const QueryFilter& f, const QueryShape& q, bool skipDynamic = false) {
  if (!((static_cast<uint32_t>(f.layerMask) >> q.layer) & 1u)) return false;
  if (q.trigger && !f.hitTriggers) return false;
  if (skipDynamic && q.dynamic) return false;
  if (f.ignore && f.ignore.index == q.actor && f.ignore.generation == q.generation) return false;
  return !f.accept || f.accept(q.user, f.acceptContext);
}

// Walks, nearest box first, the shapes whose boxes the prepared ray meets before `*best`, in
// both query trees. `visit(shape, best)` may lower *best (a closest-hit query), which prunes the
// rest of the walk.
template <class Fn>
void VisitAlong(const PhysicsWorld::Impl& w, const QueryTree::RayPrep& ray, btScalar* best,
                Fn&& visit) {
  for (const QueryTree* tree : {&w.staticTree, &w.movingTree})
    tree->Ray(ray, best, [&](int item, btScalar* limit) { visit(tree->item(item).shape, limit); });
}

// Walks the shapes whose boxes overlap min..max, in both query trees.
template <class Fn>
void VisitBox(const PhysicsWorld::Impl& w, const btVector3& min, const btVector3& max, Fn&& visit) {
  for (const QueryTree* tree : {&w.staticTree, &w.movingTree})
    tree->Overlap(min, max, [&](int item) { visit(tree->item(item).shape); });
}

}  // namespace engine::detail
