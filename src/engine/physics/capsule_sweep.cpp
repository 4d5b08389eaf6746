#include "engine/physics/capsule_sweep.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Sweeps stop this far short of what they hit. Bullet's sweeps miss a shape
// they start within about a millimetre of, so the capsule must never rest
// closer than that: the gap leaves room, and the push-out before each move
// restores it when something came nearer.
constexpr float kGap = 0.005f;
constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetration = 3;
// How much higher than allowed a step may leave the capsule (numeric slack).
constexpr float kClimbTolerance = 0.005f;
// Extra lift above the step height, so an obstacle exactly stepOffset high is
// cleared rather than grazed.
constexpr float kStepClearance = 0.01f;
// Slack around the region whose shapes a move gathers (covers the push-out).
constexpr float kGatherMargin = 0.05f;

struct Pass {
  const PhysicsWorld& world;
  QueryFilter filter;
  float radius;  // capsule inflated by the skin
  float height;
  float cosSlopeLimit;
  CharacterMove& move;
  // The shapes near the whole move, gathered once.
  PhysicsWorld::ShapeSet near;

  void Gather(Vector3 center, float reach) {
    const Vector3 half{radius + reach, height * 0.5f + reach, radius + reach};
    world.GatherShapes(center - half, center + half, filter, near);
  }

  // Moves `pos` along `dir` (unit) by up to `dist`, stopping kGap short of a
  // hit. Returns the distance travelled; *hit is filled when something was met.
  float SweepTo(Vector3& pos, Vector3 dir, float dist, QueryHit* hit, bool* met) const {
    const std::optional<QueryHit> found =
        world.CapsuleSweep(near, pos, radius, height, dir, dist + kGap);
    *met = found.has_value();
    if (found) *hit = *found;
    float travel = dist;
    if (*met) travel = std::clamp(hit->distance - kGap, 0.0f, dist);
    pos += dir * travel;
    return travel;
  }

  void Record(const QueryHit& hit, Vector3 dir, float travelled) {
    for (const CharacterHit& h : move.hits)
      if (h.hit.actor == hit.actor && h.hit.shape == hit.shape) return;
    move.hits.push_back({hit, dir, travelled});
  }

  bool Walkable(Vector3 surface) const { return surface.y >= cosSlopeLimit - 1e-4f; }
};

struct Outcome {
  Vector3 center;
  CollisionFlags flags = CollisionFlags::None;
  bool landedSteep = false;
  bool landedTooHigh = false;
  std::vector<CharacterHit> hits;
};

void Depenetrate(const Pass& pass, Vector3& pos) {
  for (int i = 0; i < kMaxDepenetration; ++i) {
    Vector3 push;
    if (pass.world.CapsulePenetration(pass.near, pos, pass.radius, pass.height, kGap, &push) == 0)
      return;
    if (!push.IsFinite() || push.sqrMagnitude() < 1e-12f) return;
    pos += push;
  }
}

Outcome RunPasses(Pass& pass, Vector3 start, Vector3 displacement, float stepUp, float stepOffset) {
  pass.move.hits.clear();
  Outcome out;
  Vector3 pos = start;
  QueryHit hit;
  bool met = false;

  // Up: the step lift and any rise.
  float lifted = 0;
  const float up = stepUp + std::max(displacement.y, 0.0f);
  if (up > 0) {
    const float travelled = pass.SweepTo(pos, Vector3::up(), up, &hit, &met);
    if (met) {
      out.flags |= CollisionFlags::Above;
      pass.Record(hit, Vector3::up(), travelled);
    }
    lifted = std::min(travelled, stepUp);
  }

  // Sideways, sliding along walls and up walkable slopes.
  const Vector3 side{displacement.x, 0, displacement.z};
  Vector3 remaining = side;
  Vector3 planes[2];
  int planeCount = 0;
  for (int i = 0; i < kMaxSlides; ++i) {
    const float dist = remaining.magnitude();
    if (dist < 1e-6f) break;
    const Vector3 dir = remaining / dist;
    const float travelled = pass.SweepTo(pos, dir, dist, &hit, &met);
    if (!met) break;
    pass.Record(hit, dir, travelled);
    const Vector3 surface = pass.world.SurfaceNormal(hit, hit.normal, false);
    const bool walkable = pass.Walkable(surface);
    out.flags |= walkable ? CollisionFlags::Below : CollisionFlags::Sides;
    remaining = dir * (dist - travelled);
    // Steep surfaces are walls: slide along their horizontal normal only.
    Vector3 n = walkable ? surface : Vector3{surface.x, 0, surface.z}.normalized();
    if (n.sqrMagnitude() < 0.5f) break;
    if (planeCount == 0) {
      planes[planeCount++] = n;
      remaining -= n * std::min(0.0f, Vector3::Dot(remaining, n));
    } else if (planeCount == 1) {
      planes[planeCount++] = n;
      // Two surfaces: follow their crease, or stop in a corner.
      const Vector3 crease = Vector3::Cross(planes[0], planes[1]);
      if (crease.sqrMagnitude() < 1e-8f) break;
      const Vector3 c = crease.normalized();
      remaining = c * Vector3::Dot(remaining, c);
    } else {
      break;
    }
    // Never let a slide turn the capsule back against the intended move.
    if (Vector3::Dot(remaining, side) <= 0) break;
  }

  // Down: back off the step lift and fall.
  const float down = lifted + std::max(-displacement.y, 0.0f);
  if (down > 0) {
    Vector3 rest = Vector3::down() * down;
    for (int i = 0; i < kMaxSlides; ++i) {
      const float dist = rest.magnitude();
      if (dist < 1e-6f) break;
      const Vector3 dir = rest / dist;
      const float travelled = pass.SweepTo(pos, dir, dist, &hit, &met);
      if (!met) break;
      pass.Record(hit, dir, travelled);
      if (hit.normal.y > 0.05f)
        out.flags |= CollisionFlags::Below;
      else
        out.flags |= hit.normal.y < -0.05f ? CollisionFlags::Above : CollisionFlags::Sides;
      // Ground met after stepping must not be higher than a step above where
      // the feet were: otherwise the capsule is perching on the top edge of
      // something too tall, and creeping onto it move by move.
      if (stepUp > 0 && hit.point.y > start.y - pass.height * 0.5f + stepOffset + kClimbTolerance) {
        out.landedTooHigh = true;
        break;
      }
      const Vector3 surface = pass.world.SurfaceNormal(hit, hit.normal, true);
      if (pass.Walkable(surface)) break;
      // Too steep to stand on: slide down along it.
      out.landedSteep = true;
      rest = dir * (dist - travelled);
      rest -= hit.normal * Vector3::Dot(rest, hit.normal);
      if (rest.y >= 0) break;
    }
  }
  out.center = pos;
  out.hits = std::move(pass.move.hits);
  return out;
}

}  // namespace

bool CharacterShape::IsValid() const {
  return std::isfinite(radius) && std::isfinite(height) && std::isfinite(skinWidth) &&
         std::isfinite(stepOffset) && std::isfinite(slopeLimit) && std::isfinite(minMoveDistance) &&
         radius > 0 && height >= 2 * radius && skinWidth >= 0 && stepOffset >= 0;
}

bool MoveCharacter(const PhysicsWorld& world, const QueryFilter& filter,
                   const CharacterShape& shape, Vector3 displacement, bool wasGrounded,
                   CharacterMove& move) {
  if (!displacement.IsFinite() || !move.center.IsFinite() || !shape.IsValid()) return false;
  if (displacement.magnitude() < shape.minMoveDistance) {
    move.hits.clear();
    return true;
  }
  const float slope = std::clamp(shape.slopeLimit, 0.0f, 90.0f);
  QueryFilter solid = filter;
  solid.hitTriggers = false;
  Pass pass{world,
            solid,
            // Inflated so that, with the sweeps' gap, the capsule rests skinWidth
            // away from what it touches.
            shape.radius + std::max(0.0f, shape.skinWidth - kGap),
            shape.height + 2 * std::max(0.0f, shape.skinWidth - kGap),
            std::cos(slope * 0.017453292519943295f),
            move,
            {}};

  const bool sideways = displacement.x * displacement.x + displacement.z * displacement.z > 1e-12f;
  const float stepUp = wasGrounded && sideways && displacement.y <= 0
                           ? std::min(shape.stepOffset, shape.height) + kStepClearance
                           : 0.0f;
  // Everything the move can reach: its length, the step lift and the gaps.
  const float reach = displacement.magnitude() + stepUp + 2 * kGap + kGatherMargin;
  Vector3 start = move.center;
  pass.Gather(start, reach);
  Depenetrate(pass, start);
  if ((start - move.center).magnitude() > kGatherMargin) pass.Gather(start, reach);
  Outcome out = RunPasses(pass, start, displacement, stepUp, shape.stepOffset);
  // A step is taken back when it ended on a steep surface higher up (slopes
  // are not climbed in steps) or on ground higher than a step.
  const float rise = out.center.y - start.y;
  if (stepUp > 0 && (out.landedTooHigh || (out.landedSteep && rise > kClimbTolerance) ||
                     rise > shape.stepOffset + kClimbTolerance))
    out = RunPasses(pass, start, displacement, 0.0f, shape.stepOffset);

  move.center = out.center;
  move.flags = out.flags;
  move.hits = std::move(out.hits);
  return true;
}

}  // namespace engine
