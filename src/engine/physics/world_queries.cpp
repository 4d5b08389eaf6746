// Ray, sphere cast and overlap queries: the query trees find the candidates,
// the closed forms of analytic.h test them, reading only the trees' items.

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

// A ray (inflate 0) or a sphere of radius `inflate` moving along `d` against
// one shape, in world space. `point` is where the surfaces meet.
bool CastShape(const QueryShape& q, const btVector3& o, const btVector3& d, btScalar maxT,
               btScalar inflate, RayHit* hit, btVector3* point) {
  const ShapeGeometry& g = q.geometry;
  const btMatrix3x3& basis = q.pose.getBasis();
  // The cast is solved in the shape's own frame. A vector times the matrix applies the transpose,
  // which undoes a rotation; lengths are unchanged, so h.t holds in world space too.
  const btVector3 lo = q.pose.invXform(o);
  const btVector3 ld = d * basis;  // into the shape's frame
  RayHit h;
  bool found = false;
  switch (g.type) {
    case ShapeType::Box:
      // A moving sphere meets a shape where its centre meets that shape grown by the sphere's
      // radius, so each case is a plain ray test against a larger shape; a grown box has rounded
      // edges.
      found = detail::RayRoundedBox(lo, ld, maxT, ToBt(g.halfExtents), inflate, &h);
      break;
    case ShapeType::Sphere:
      found = detail::RaySphere(lo, ld, maxT, btVector3(0, 0, 0), g.radius + inflate, &h);
      break;
    case ShapeType::Capsule: {
      const btVector3 half = detail::CapsuleHalfAxis(g);
      found = detail::RayCapsule(lo, ld, maxT, -half, half, g.radius + inflate, &h);
      break;
    }
  }
  if (!found) return false;
  // The ray ends at the moving sphere's centre, so the contact lies `inflate` further, against the
  // normal. With a ball of radius 1 at x = 10, inflate 0.5 and a cast along +x from 0, t is 8.5,
  // the normal is -x and the point is x = 9.
  h.normal = (basis * h.normal).normalized();
  *hit = h;
  *point = o + d * h.t - h.normal * inflate;
  return true;
}

// Hits in a caller's span, kept in order, keeping the first ones when there
// are more than it holds.
class HitList {
 public:
  HitList(const PhysicsWorld::Impl& w, std::span<QueryHit> out, bool byDistance)
      : world_(w), out_(out), byDistance_(byDistance) {}

  // Insertion into a sorted span. When it is full, either the new hit or the last kept one is
  // lost, and both count as truncation; an empty span only records that. Adding 4 to a full 2, 5,
  // 9 drops 9 and gives 2, 4, 5.
  void Add(const QueryHit& h) {
    if (count_ == out_.size()) {
      truncated_ = true;
      if (count_ == 0 || !Before(h, out_[count_ - 1])) return;
      --count_;
    }
    size_t i = count_++;
    for (; i > 0 && Before(h, out_[i - 1]); --i) out_[i] = out_[i - 1];
    out_[i] = h;
  }
  // Once a hit was dropped, nothing beyond the last kept one can enter.
  btScalar Limit(btScalar length) const {
    // A full list that has dropped nothing still searches the whole length, or a further hit would
    // go unnoticed and truncated_ stay false. This bound makes sense only when sorting by
    // distance.
    if (!truncated_) return length;
    return count_ == 0 ? -1 : out_[count_ - 1].distance;
  }
  HitCount Result() const { return {static_cast<int>(count_), truncated_}; }

 private:
  uint64_t Serial(const QueryHit& h) const { return world_.actors[h.actor.index]->serial; }
  bool Before(const QueryHit& a, const QueryHit& b) const {
    // Ties fall back to serial, then shape index, so the order does not depend on how the trees
    // are walked. Without byDistance_ these two alone decide.
    if (byDistance_ && a.distance != b.distance) return a.distance < b.distance;
    const uint64_t sa = Serial(a), sb = Serial(b);
    return sa != sb ? sa < sb : a.shape < b.shape;
  }

  const PhysicsWorld::Impl& world_;
  std::span<QueryHit> out_;
  bool byDistance_;
  size_t count_ = 0;
  bool truncated_ = false;
};

struct CastInput {
  btVector3 origin, direction;
  btScalar length = 0;
  btScalar radius = 0;
};

// Checks a cast's numbers; false when it can find nothing.
bool PrepareCast(Vector3 origin, Vector3 direction, float maxDistance, float radius,
                 CastInput* in) {
  in->length = detail::ClampDistance(maxDistance);
  // Written as !(length > 0) so that NaN fails along with zero. Radius 0 passes because rays use
  // it.
  if (!origin.IsFinite() || !detail::FiniteDirection(direction, &in->direction) ||
      !(in->length > 0) || !std::isfinite(radius) || radius < 0)
    return false;
  in->origin = ToBt(origin);
  in->radius = radius;
  return true;
}

std::optional<QueryHit> CastClosest(const PhysicsWorld::Impl& w, const QueryFilter& filter,
                                    const CastInput& in) {
  const detail::QueryTree::RayPrep ray(in.origin, in.direction,
                                       btVector3(in.radius, in.radius, in.radius));
  btScalar best = in.length;
  const QueryShape* bestShape = nullptr;
  RayHit bestHit;
  btVector3 bestPoint;
  // `best` is shared with the walk: each accepted hit shortens it, so later candidates are tested
  // only up to the nearest hit so far.
  detail::VisitAlong(w, ray, &best, [&](const QueryShape& q, btScalar* limit) {
    if (!detail::Accepts(filter, q)) return;
    RayHit h;
    btVector3 p;
    if (!CastShape(q, in.origin, in.direction, *limit, in.radius, &h, &p)) return;
    // At equal distance the lower serial wins, whichever shape the walk reaches first.
    if (bestShape && !(h.t < bestHit.t || (h.t == bestHit.t && q.serial < bestShape->serial)))
      return;
    bestShape = &q;
    bestHit = h;
    bestPoint = p;
    *limit = h.t;
  });
  if (!bestShape) return std::nullopt;
  return MakeHit(*bestShape, bestHit.t, bestHit.normal, bestPoint);
}

HitCount CastAll(const PhysicsWorld::Impl& w, const QueryFilter& filter, const CastInput& in,
                 std::span<QueryHit> hits) {
  const detail::QueryTree::RayPrep ray(in.origin, in.direction,
                                       btVector3(in.radius, in.radius, in.radius));
  HitList list(w, hits, true);
  btScalar best = in.length;
  // Unlike CastClosest, a hit does not shorten the walk until the list has had to drop one.
  detail::VisitAlong(w, ray, &best, [&](const QueryShape& q, btScalar* limit) {
    if (!detail::Accepts(filter, q)) return;
    RayHit h;
    btVector3 p;
    if (!CastShape(q, in.origin, in.direction, *limit, in.radius, &h, &p)) return;
    list.Add(MakeHit(q, h.t, h.normal, p));
    *limit = list.Limit(in.length);
  });
  return list.Result();
}

// How far a point is outside a shape (negative inside), and the outward
// direction there.
btScalar PointDistance(const QueryShape& q, const btVector3& p, btVector3* outward) {
  const ShapeGeometry& g = q.geometry;
  const btVector3 lp = q.pose.invXform(p);
  // Fallback for a point exactly at a sphere's centre or on a capsule's axis, where no direction
  // can be derived and dividing by the length would give NaN.
  btVector3 n(0, 1, 0);
  btScalar dist = 0;
  switch (g.type) {
    case ShapeType::Box:
      dist = detail::BoxSignedDistance(lp, ToBt(g.halfExtents), &n);
      break;
    case ShapeType::Sphere: {
      const btScalar len = lp.length();
      if (len > 0) n = lp / len;
      dist = len - g.radius;
      break;
    }
    case ShapeType::Capsule: {
      const btVector3 half = detail::CapsuleHalfAxis(g);
      btVector3 c;
      // A capsule is treated as a sphere around the axis point nearest to lp: 3 from the axis with
      // radius 2 gives 1, and on the axis gives -2.
      const btScalar len = std::sqrt(detail::SegmentPointDistanceSq(-half, half, lp, &c));
      if (len > 0) n = (lp - c) / len;
      dist = len - g.radius;
      break;
    }
  }
  *outward = (q.pose.getBasis() * n).normalized();
  return dist;
}

}  // namespace

std::optional<QueryHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                              const QueryFilter& filter) const {
  // The walk reads the trees as they stand, so they are built before it.
  impl_->BuildTrees();
  CastInput in;
  if (!PrepareCast(origin, direction, maxDistance, 0, &in)) return std::nullopt;
  return CastClosest(*impl_, filter, in);
}

HitCount PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                  const QueryFilter& filter, std::span<QueryHit> hits) const {
  impl_->BuildTrees();
  CastInput in;
  if (!PrepareCast(origin, direction, maxDistance, 0, &in)) return {};
  return CastAll(*impl_, filter, in, hits);
}

std::optional<QueryHit> PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance,
                                                 const QueryFilter& filter) const {
  impl_->BuildTrees();
  CastInput in;
  // PrepareCast lets a zero radius through, so it is refused here, as is NaN.
  if (!(radius > 0) || !PrepareCast(origin, direction, maxDistance, radius, &in))
    return std::nullopt;
  return CastClosest(*impl_, filter, in);
}

HitCount PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                     float maxDistance, const QueryFilter& filter,
                                     std::span<QueryHit> hits) const {
  impl_->BuildTrees();
  CastInput in;
  if (!(radius > 0) || !PrepareCast(origin, direction, maxDistance, radius, &in)) return {};
  return CastAll(*impl_, filter, in, hits);
}

HitCount PhysicsWorld::OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                                     std::span<QueryHit> hits) const {
  if (!center.IsFinite() || !std::isfinite(radius) || !(radius > 0)) return {};
  impl_->BuildTrees();
  const btVector3 c = ToBt(center);
  const btVector3 r(radius, radius, radius);
  // Hits are ordered by serial, not distance, so a span that is too small keeps the lowest serials
  // rather than the nearest shapes.
  HitList list(*impl_, hits, false);
  // The box only gathers candidates; its corners reach beyond the sphere, so PointDistance
  // decides.
  detail::VisitBox(*impl_, c - r, c + r, [&](const QueryShape& q) {
    if (!detail::Accepts(filter, q)) return;
    btVector3 n;
    // Mere touching counts as overlap. The hit carries distance 0, the query's centre as its
    // point, and the direction out of the shape towards that centre as its normal.
    if (PointDistance(q, c, &n) <= radius) list.Add(MakeHit(q, 0, n, c));
  });
  return list.Result();
}

}  // namespace engine
