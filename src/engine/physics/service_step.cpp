// The fixed step of the physics service: bring actors in line with the scene,
// step, write dynamic poses back, tell the components what touched.

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/detail/service_state.h"
#include "engine/physics/physics_service.h"

namespace engine {
namespace detail {

namespace {

bool Near(Vector3 a, Vector3 b) {
  return (a - b).sqrMagnitude() < 1e-10f;
}
bool Near(Quaternion a, Quaternion b) {
  return std::fabs(Quaternion::Dot(a, b)) > 1 - 1e-7f;
}
// A child collider counts as moved on its body past rounding: 0.1 mm, or
// about a hundredth of a degree.
bool MovedOnBody(Vector3 a, Vector3 b) {
  return (a - b).sqrMagnitude() > 1e-8f;
}
bool MovedOnBody(Quaternion a, Quaternion b) {
  return std::fabs(Quaternion::Dot(a, b)) < 1 - 1e-8f;
}

bool FieldsChanged(const ColliderRecord& r) {
  const Collider& c = *r.collider;
  return c.localShape() != r.fields || (!r.controller && c.isTrigger != r.trigger) ||
         c.gameObject().layer() != r.layer ||
         (r.controller && r.controller->detectCollisions != r.detect);
}

// A static collider whose Transform or fields changed.
void SyncStatic(State& s, ColliderRecord& r) {
  const Vector3 oldScale = r.lossyScale;
  const Collider::LocalShape oldFields = r.fields;
  const bool oldTrigger = r.trigger;
  ReadCollider(r);
  if (!(r.lossyScale == oldScale) || !(r.fields == oldFields) || r.trigger != oldTrigger ||
      !r.actor) {
    ShapeGeometry g;
    if (DescribeCollider(r, &g)) {
      r.geometry = g;
      r.valid = true;
    }
    PlaceOwnActor(s, r,
                  r.placement == Placement::Follower ? ActorKind::Kinematic : ActorKind::Static);
    return;
  }
  if (!r.actor) return;
  // The layer both filters pairs (the actor's) and queries (the shape's).
  s.physics.SetLayer(r.actor, r.layer);
  s.physics.SetShapeLayer(r.actor, 0, r.layer);
  s.physics.SetPose(r.actor, r.collider->transform().position(),
                    r.collider->transform().rotation());
}

}  // namespace

// Reads a body's fields and rebuilds its actor (`rebuild`) or applies the
// settings that changed.
void UpdateBody(State& s, int index, bool rebuild) {
  BodyRecord& b = s.bodies[index];
  const bool kinematic = b.isKinematic, gravity = b.useGravity, detect = b.detectCollisions;
  const float mass = b.mass, drag = b.drag, angularDrag = b.angularDrag;
  const RigidbodyConstraints constraints = b.constraints;
  ReadBodySettings(s, b);
  if (rebuild || b.shapesDirty) {
    RebuildBody(s, index);
  } else if (b.isKinematic != kinematic || b.mass != mass || b.drag != drag ||
             b.angularDrag != angularDrag || b.useGravity != gravity ||
             b.detectCollisions != detect || b.constraints != constraints) {
    ApplyBodySettings(s, b);
  } else if (b.actor) {
    s.physics.SetLayer(b.actor, b.rb->gameObject().layer());
  }
}

namespace {

void SyncBody(State& s, int index) {
  BodyRecord& b = s.bodies[index];
  Rigidbody& rb = *b.rb;
  bool rebuild = b.shapesDirty;
  for (int m : b.members) {
    ColliderRecord& r = s.colliders[m];
    const uint64_t change = r.collider->transform().changeCount();
    if (change == r.seenChange && !FieldsChanged(r)) continue;
    if (r.placement == Placement::Follower) {
      const Collider::LocalShape fields = r.fields;
      const Vector3 scale = r.lossyScale;
      const bool trigger = r.trigger;
      const int layer = r.layer;
      ReadCollider(r);
      if (!(fields == r.fields) || !(scale == r.lossyScale) || trigger != r.trigger) {
        rebuild = true;
      } else if (r.actor) {
        if (layer != r.layer) {
          s.physics.SetLayer(r.actor, r.layer);
          s.physics.SetShapeLayer(r.actor, 0, r.layer);
        }
        s.physics.SetPose(r.actor, r.collider->transform().position(),
                          r.collider->transform().rotation());
      }
      continue;
    }
    // A body shape: rebuild when its pose relative to the body, its size or
    // its kind changed; a body moving carries it along for free.
    const Collider::LocalShape fields = r.fields;
    const Vector3 scale = r.lossyScale;
    const bool trigger = r.trigger;
    const int layer = r.layer;
    ReadCollider(r);
    bool moved = false;
    if (&r.collider->transform() != &rb.transform()) {
      // On a child object: it may have moved on the body.
      Vector3 p;
      Quaternion q;
      RelativePose(r, rb.transform(), &p, &q);
      moved = MovedOnBody(p, r.relPosition) || MovedOnBody(q, r.relRotation);
    }
    if (!(fields == r.fields) || !(scale == r.lossyScale) || trigger != r.trigger || moved)
      rebuild = true;
    else if (layer != r.layer && b.actor && r.shape >= 0)
      s.physics.SetShapeLayer(b.actor, r.shape, r.layer);
  }

  UpdateBody(s, index, rebuild);
  if (!b.actor) return;
  const uint64_t change = rb.transform().changeCount();
  if (change != b.seenChange) {
    // Code moved the body's Transform: a kinematic body travels there in the
    // next step, a dynamic one is teleported.
    const Vector3 p = rb.transform().position();
    const Quaternion q = rb.transform().rotation();
    if (b.isKinematic)
      s.physics.MoveKinematic(b.actor, p, q);
    else
      s.physics.SetPose(b.actor, p, q);
    b.seenChange = change;
  }
  if (b.movePending) {
    if (b.isKinematic)
      s.physics.MoveKinematic(b.actor, b.movePosition, b.moveRotation);
    else
      s.physics.SetPose(b.actor, b.movePosition, b.moveRotation);
  }
}

}  // namespace

void JoinPending(State& s) {
  std::vector<int> pending;
  pending.swap(s.pendingColliders);
  for (int i : pending)
    if (s.colliders[i].alive && s.colliders[i].placement == Placement::None) AttachCollider(s, i);
}

namespace {

// Static colliders something told of since the last sync.
void SyncDirtyStatics(State& s, std::vector<int>& reattach) {
  std::vector<int> dirty;
  dirty.swap(s.dirtyStatics);
  for (int i : dirty) {
    ColliderRecord& r = s.colliders[i];
    r.dirty = false;
    if (!r.alive || r.placement != Placement::Static) continue;
    if (r.collider->transform().changeCount() == r.seenChange && !FieldsChanged(r)) continue;
    // Reparented under a body?
    if (FindBody(*r.collider) >= 0) {
      reattach.push_back(i);
      continue;
    }
    SyncStatic(s, r);
  }
  // Keep the list's room for the next sync.
  dirty.clear();
  if (s.dirtyStatics.empty()) s.dirtyStatics.swap(dirty);
}

}  // namespace

void SyncAll(State& s) {
  JoinPending(s);
  for (size_t i = 0; i < s.bodies.size(); ++i)
    if (s.bodies[i].alive) SyncBody(s, static_cast<int>(i));
  for (int i : s.controllerRecords) {
    ColliderRecord& r = s.colliders[i];
    if (r.collider->transform().changeCount() != r.seenChange || FieldsChanged(r))
      SyncController(s, r);
  }
  std::vector<int>& reattach = s.reattach;
  reattach.clear();
  SyncDirtyStatics(s, reattach);
  // Members moved out from under their body.
  for (const BodyRecord& b : s.bodies)
    if (b.alive)
      for (int m : b.members)
        if (FindBody(*s.colliders[m].collider) != s.colliders[m].body) reattach.push_back(m);
  for (size_t i = 0; i < reattach.size(); ++i) Reattach(s, reattach[i]);
  QueueEnded(s);
  s.syncedFrame = s.world.time().frameCount;
}

void WriteBack(State& s) {
  for (BodyRecord& b : s.bodies) {
    if (!b.alive || !b.actor) continue;
    Transform& t = b.rb->transform();
    if (b.movePending) {
      b.movePending = false;
      if (b.isKinematic) {
        t.SetPositionAndRotation(b.movePosition, b.moveRotation);
        b.seenChange = t.changeCount();
      }
    }
    if (b.isKinematic || !s.physics.collisionEnabled(b.actor)) continue;
    if (s.physics.IsSleeping(b.actor)) continue;
    const Vector3 p = s.physics.position(b.actor);
    const Quaternion q = s.physics.rotation(b.actor);
    if (!p.IsFinite() || !q.IsFinite()) continue;
    if (!Near(p, t.position()) || !Near(q, t.rotation())) t.SetPositionAndRotation(p, q);
    b.seenChange = t.changeCount();
  }
}

}  // namespace detail

using namespace detail;

void PhysicsService::SyncTransforms() {
  SyncAll(*state_);
}

void PhysicsService::SyncIfStale() {
  if (state_->syncedFrame != state_->world.time().frameCount)
    SyncAll(*state_);
  else if (!state_->pendingColliders.empty())
    JoinPending(*state_);
}

void PhysicsService::SyncBody(Rigidbody& rb) {
  const int index = PhysicsAccess::Index(rb);
  if (index < 0) return;
  State& s = *state_;
  if (!s.pendingColliders.empty()) JoinPending(s);
  UpdateBody(s, index, false);
}

void PhysicsService::QueueMove(Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
  const int index = PhysicsAccess::Index(rb);
  if (index < 0) return;
  BodyRecord& b = state_->bodies[index];
  if (!b.movePending) {
    b.movePosition = rb.transform().position();
    b.moveRotation = rb.transform().rotation();
    b.movePending = true;
  }
  if (position) b.movePosition = *position;
  if (rotation) b.moveRotation = *rotation;
}

PhysicsService::BodyAccess PhysicsService::Body(Rigidbody& rb) {
  SyncBody(rb);
  const int index = PhysicsAccess::Index(rb);
  BodyAccess a;
  if (index < 0) return a;
  a.world = &state_->physics;
  a.actor = state_->bodies[index].actor;
  return a;
}

void PhysicsService::OnFixedStep() {
  State& s = *state_;
  SyncAll(s);
  s.events.Clear();
  s.physics.Step(Time::fixedDeltaTime(), s.events);
  WriteBack(s);
  s.syncedFrame = s.world.time().frameCount;
  DispatchContacts(s);
}

void PhysicsService::OnEndFrame() {
  if (!state_->pendingColliders.empty()) JoinPending(*state_);
}

void PhysicsService::OnSceneUnloaded() {
  // Exits owed to colliders of the old scene have no one left to hear them.
  std::erase_if(state_->pendingExits, [](const PendingExit& e) { return !e.a || !e.b; });
}

}  // namespace engine
