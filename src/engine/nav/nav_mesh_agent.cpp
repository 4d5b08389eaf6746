/*
 * Keeps an agent's point on the navigation mesh and moves it along a planned path within its speed
 * and acceleration. Enabling joins the nav service, planning fills path_ from the agent's point,
 * Simulate turns the steering and the push into a step over the surface, and WriteTransform
 * carries the result to the object. Sync compares the mesh stamp and the object's transform with
 * what was last stored, so it has to run before position_ and poly_ are used to plan or move.
 * Simulate does not call it and relies on its caller having done so.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/nav/nav_service.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshAgent, "NavMeshAgent") {
  t.Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Field("areaMask", &NavMeshAgent::areaMask)
      .Op("ResetPath", &NavMeshAgent::ResetPath);
}

namespace {

float DistanceXZ(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// Fields are copied by hand, so a new setting must be added here as well or copies silently get
// its default. The service record, path and mesh position start at their defaults.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o),
      speed(o.speed),
      acceleration(o.acceleration),
      angularSpeed(o.angularSpeed),
      stoppingDistance(o.stoppingDistance),
      autoBraking(o.autoBraking),
      radius(o.radius),
      height(o.height),
      baseOffset(o.baseOffset),
      updatePosition(o.updatePosition),
      updateRotation(o.updateRotation),
      isStopped(o.isStopped),
      areaMask(o.areaMask) {}

NavMeshAgent::~NavMeshAgent() {
  record_.Leave(*this);
}

void NavMeshAgent::OnEnable() {
  NavService& service = gameObject().world().GetService<NavService>();
  service.Add(*this);
  // With onMesh_ and wrote_ cleared, the next Sync places the agent from its object's transform
  // instead of comparing with a position from before it was disabled.
  onMesh_ = false;
  wrote_ = false;
  meshVersion_ = 0;
}

void NavMeshAgent::OnDisable() {
  ResetPath();
  velocity_ = {};
  // Simulate uses the service record after checking only onMesh_, so the flag must not outlive the
  // record.
  onMesh_ = false;
  record_.Leave(*this);
}

bool NavMeshAgent::Active() const {
  return record_ && isActiveAndEnabled();
}

bool NavMeshAgent::isOnNavMesh() const {
  return Active() && onMesh_;
}

bool NavMeshAgent::PlaceAt(Vector3 objectPosition) {
  const float snap = record_.service()->settings().snapDistance;
  // The object sits baseOffset above the mesh, so that is taken off first: an object at y = 1.5
  // with an offset of 1 is looked up at y = 0.5.
  std::optional<NavMeshHit> hit =
      record_.service()->SamplePosition(objectPosition - Vector3{0, baseOffset, 0}, snap, areaMask);
  onMesh_ = hit.has_value();
  if (onMesh_) {
    position_ = hit->position;
    poly_ = hit->polygon;
  }
  // The stamp is stored even on a miss, when position_ and poly_ keep their old values; Sync tries
  // again because onMesh_ is false, not because of the stamp.
  meshVersion_ = record_.service()->meshStamp();
  return onMesh_;
}

void NavMeshAgent::Sync() {
  if (!Active()) return;
  const bool newMesh = record_.service()->meshStamp() != meshVersion_;
  const Vector3 objectPosition = transform().position();
  // Something else moved the object since the agent last put it somewhere: take up its place.
  const bool movedByOthers =
      updatePosition && wrote_ && (objectPosition - written_).sqrMagnitude() > 1e-10f;
  if (!onMesh_ || movedByOthers) {
    PlaceAt(objectPosition);
    written_ = objectPosition;
    wrote_ = updatePosition;
  } else if (newMesh) {
    // PlaceAt expects an object's place, so the offset is added here for it to subtract again.
    // poly_ belongs to the old mesh and has to be looked up anew.
    PlaceAt(position_ + Vector3{0, baseOffset, 0});
  }
  // A changed mesh (carving) may have closed or opened the way: plan again.
  if (newMesh && hasPath_ && onMesh_) {
    // Plans to the raw target, not to the end of the old path, so a way that carving has reopened
    // can be taken all the way.
    record_.service()->query().CalculatePath(position_, requested_, areaMask, path_);
    corner_ = path_.corners.size() > 1 ? 1 : 0;
    hasPath_ = path_.status != NavMeshPathStatus::PathInvalid;
  }
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!Active()) return false;
  Sync();
  if (!onMesh_ || !target.IsFinite()) {
    ResetPath();
    return false;
  }
  NavMeshQuery& q = record_.service()->query();
  if (q.CalculatePath(position_, target, areaMask, path_) == NavMeshPathStatus::PathInvalid) {
    ResetPath();
    return false;
  }
  requested_ = target;
  std::optional<NavMeshHit> onMesh =
      q.SamplePosition(target, record_.service()->settings().snapDistance, areaMask);
  destination_ = onMesh ? onMesh->position : path_.corners.back();
  hasPath_ = true;
  // Walking aims at the second corner where there is one; a path of one corner uses index 0 so the
  // index stays in range.
  corner_ = path_.corners.size() > 1 ? 1 : 0;
  return true;
}

Vector3 NavMeshAgent::destination() const {
  return hasPath_ ? destination_ : position_;
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  path_.Clear();
  corner_ = 0;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasPath_ || path_.corners.empty()) return 0;
  const auto& c = path_.corners;
  float d = Vector3::Distance(position_, c[std::min(corner_, c.size() - 1)]);
  // Adds the legs after the current corner: 2 m to that corner and legs of 3 m and 4 m beyond it
  // give 9 m.
  for (size_t i = corner_ + 1; i < c.size(); ++i) d += Vector3::Distance(c[i - 1], c[i]);
  return d;
}

Vector3 NavMeshAgent::Steering() const {
  if (!hasPath_ || isStopped || !onMesh_ || path_.corners.empty()) return {};
  const float left = remainingDistance() - stoppingDistance;
  if (left <= 1e-3f) return {};
  const Vector3 to = path_.corners[std::min(corner_, path_.corners.size() - 1)] - position_;
  const float length = to.magnitude();
  if (length < 1e-5f) return {};
  float v = speed;
  // Braking in time: the speed from which `acceleration` stops the agent in what is left.
  if (autoBraking) v = std::min(v, std::sqrt(2 * std::max(acceleration, 1e-3f) * left));
  return to * (v / length);
}

Vector3 NavMeshAgent::desiredVelocity() const {
  return Active() ? Steering() : Vector3{};
}

void NavMeshAgent::nextPosition(Vector3 p) {
  if (!Active() || !p.IsFinite()) return;
  Sync();
  if (!onMesh_) return;
  // Slides from the current place instead of jumping, so walls and edges still stop the agent,
  // unlike Warp.
  const NavMeshHit hit = record_.service()->query().MoveAlongSurface(poly_, position_, p, areaMask);
  if (!hit.polygon) return;
  position_ = hit.position;
  poly_ = hit.polygon;
}

bool NavMeshAgent::Warp(Vector3 p) {
  if (!Active() || !p.IsFinite()) return false;
  // Here the point is looked up as given, without taking off baseOffset. A miss returns before
  // anything changes, so the old path survives.
  std::optional<NavMeshHit> hit =
      record_.service()->SamplePosition(p, record_.service()->settings().snapDistance, areaMask);
  if (!hit) return false;
  ResetPath();
  position_ = hit->position;
  poly_ = hit->polygon;
  onMesh_ = true;
  velocity_ = {};
  meshVersion_ = record_.service()->meshStamp();
  // A zero dt places the object without turning it and records written_, so the next Sync does not
  // take the warp for an outside move.
  WriteTransform(0);
  return true;
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& out) {
  out.Clear();
  if (!Active()) return false;
  Sync();
  if (!onMesh_) return false;
  return record_.service()->query().CalculatePath(position_, target, areaMask, out) !=
         NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::Simulate(float dt, Vector3 push) {
  if (!onMesh_) return;
  Vector3 desired = Steering();
  const bool walking = hasPath_ && !isStopped;
  if (walking) {
    desired += push;
    // The push may turn the agent but not speed it up: 3.5 ahead plus 2 sideways is about 4.03,
    // scaled back to 3.5.
    if (desired.magnitude() > speed) desired = desired.normalized() * speed;
  }
  velocity_ = Vector3::MoveTowards(velocity_, desired, std::max(acceleration, 0.0f) * dt);
  Vector3 step = velocity_ * dt;
  // Never on past the end of the path, less the stopping distance (a push from the others
  // may still move the agent aside or back).
  if (hasPath_ && corner_ + 1 >= path_.corners.size() && !path_.corners.empty()) {
    const Vector3 toEnd = path_.corners.back() - position_;
    const float distance = toEnd.magnitude();
    if (distance > 1e-5f) {
      const Vector3 dir = toEnd / distance;
      const float along = Vector3::Dot(step, dir);
      const float left = std::max(0.0f, distance - stoppingDistance);
      // Only the part of the step towards the end is cut. With 0.6 m to go, a stopping distance of
      // 0.5 and 0.2 m along, 0.1 m is taken off.
      if (along > left) step -= dir * (along - left);
    }
  }
  const float length = step.magnitude();
  if (length > 1e-6f) {
    // Over the surface: through portals onto stairs and ramps, sliding along walls and edges.
    const NavMeshHit hit =
        record_.service()->query().MoveAlongSurface(poly_, position_, position_ + step, areaMask);
    if (hit.polygon) {
      // Velocity becomes what was really covered, so speed lost against a wall does not build up.
      // The length test above also keeps a zero dt from reaching this division.
      velocity_ = (hit.position - position_) / dt;
      position_ = hit.position;
      poly_ = hit.polygon;
    } else {
      velocity_ = {};
    }
  }
  // Corners count as reached within a step or a hand's breadth.
  const float reach = std::max(0.1f, length * 1.5f);
  // One step may pass several corners. The last is never passed, so corner_ stays a valid index.
  while (hasPath_ && corner_ + 1 < path_.corners.size() &&
         DistanceXZ(position_, path_.corners[corner_]) <= reach) {
    ++corner_;
  }
}

void NavMeshAgent::WriteTransform(float dt) {
  Transform& t = transform();
  if (updatePosition) {
    written_ = position_ + Vector3{0, baseOffset, 0};
    t.position(written_);
    wrote_ = true;
  }
  const Vector3 flat{velocity_.x, 0, velocity_.z};
  // Height is left out so the object stays upright on ramps, and below 0.1 m/s the heading is too
  // unsteady to face.
  if (updateRotation && dt > 0 && flat.sqrMagnitude() > 0.01f) {
    const Quaternion facing = Quaternion::LookRotation(flat);
    t.rotation(Quaternion::RotateTowards(t.rotation(), facing, angularSpeed * dt));
  }
}

}  // namespace engine
