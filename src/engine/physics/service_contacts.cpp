// Telling components what touched: trigger and collision notifications after
// each step, and the character controller's moves with their hits.

#include <fmt/format.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/detail/service_state.h"
#include "engine/physics/physics_service.h"

namespace engine {
namespace detail {
namespace {

// The objects that hear about a collider's contacts: its own and, when it
// moves with a body on another object, the body's.
void Receivers(const Collider& c, Ref<GameObject> out[2]) {
  // Held as Refs because the callbacks made for the first receiver may destroy the second.
  out[0] = &c.gameObject();
  out[1] = nullptr;
  const int index = PhysicsAccess::Index(c);
  PhysicsService* service = PhysicsAccess::Service(c);
  // A body on the collider's own object is not added, or that object would be told twice of the
  // same contact.
  if (index >= 0 && service)
    if (Rigidbody* body = service->AttachedBody(c); body && &body->gameObject() != &c.gameObject())
      out[1] = &body->gameObject();
}

// Runs fn on the components of each receiver, and does nothing when the collider is gone. Whether
// an object is active is checked just before its turn, so one that the first receiver's callbacks
// switched off hears nothing.
template <class Fn>
void SendTo(const Ref<Collider>& self, Fn&& fn) {
  Collider* c = self.get();
  if (!c) return;
  Ref<GameObject> receivers[2];
  Receivers(*c, receivers);
  for (Ref<GameObject>& r : receivers) {
    GameObject* go = r.get();
    if (!go || !go->activeInHierarchy()) continue;
    go->SendToComponents(fn);
  }
}

// Tells a's side first, then b's, handing each the other collider. That collider is looked up
// again for every component, because an earlier callback may have destroyed it; the remaining
// components are then not called.
void SendTrigger(ContactEventType type, const Ref<Collider>& a, const Ref<Collider>& b) {
  auto call = [type](Component& component, Collider& other) {
    switch (type) {
      case ContactEventType::TriggerEnter:
        component.OnTriggerEnter(other);
        break;
      case ContactEventType::TriggerStay:
        component.OnTriggerStay(other);
        break;
      case ContactEventType::TriggerExit:
        component.OnTriggerExit(other);
        break;
      // DispatchContacts sends collisions itself, since they need a Collision built for each side.
      case ContactEventType::CollisionEnter:
        break;
    }
  };
  SendTo(a, [&](Component& c) {
    if (Collider* other = b.get()) call(c, *other);
  });
  SendTo(b, [&](Component& c) {
    if (Collider* other = a.get()) call(c, *other);
  });
}

// One notification that stands on its own: Refs in place of raw pointers and its own copy of the
// points, so it stays valid while callbacks change the service's lists.
struct Pending {
  ContactEventType type;
  Ref<Collider> a, b;
  Vector3 relativeVelocity;  // a's minus b's
  std::vector<ContactPointData> points;
};

}  // namespace

void DispatchContacts(State& s) {
  // Snapshot everything first: the callbacks may enable, disable and destroy
  // colliders, which changes the service's lists.
  std::vector<Pending> work;
  // Waiting exits go ahead of this step's events, so a pair that ended and touched again hears the
  // exit before the new enter.
  for (const PendingExit& e : s.pendingExits)
    work.push_back({ContactEventType::TriggerExit, e.a, e.b, {}, {}});
  // Emptied before any callback runs, so an exit queued by a callback stays for the next dispatch.
  s.pendingExits.clear();
  for (const ContactEvent& e : s.events.events) {
    Pending p{e.type,
              Ref<Collider>(static_cast<Collider*>(e.userA)),
              Ref<Collider>(static_cast<Collider*>(e.userB)),
              e.relativeVelocity,
              {}};
    // The points of all events share one array: firstPoint 4 with pointCount 2 copies points 4 and
    // 5.
    for (int i = 0; i < e.pointCount; ++i) p.points.push_back(s.events.points[e.firstPoint + i]);
    work.push_back(std::move(p));
  }

  for (const Pending& p : work) {
    // An earlier callback may have destroyed either collider; then neither side is told.
    if (!p.a || !p.b) continue;
    if (p.type != ContactEventType::CollisionEnter) {
      SendTrigger(p.type, p.a, p.b);
      continue;
    }
    // Each side sees the other collider, the other's velocity relative to
    // its own, and normals pointing towards itself.
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& self = side == 0 ? p.a : p.b;
      const Ref<Collider>& other = side == 0 ? p.b : p.a;
      const float sign = side == 0 ? 1.0f : -1.0f;
      Collision collision;
      collision.collider = other;
      // The stored velocity is a's minus b's, so a's side needs it negated. With a moving at (2,
      // 0, 0) and b at rest, a sees (-2, 0, 0) and b sees (2, 0, 0).
      collision.relativeVelocity = p.relativeVelocity * -sign;
      for (const ContactPointData& d : p.points)
        collision.contacts.push_back({d.point, d.normal * sign, d.separation, self, other});
      SendTo(self, [&](Component& c) {
        if (other) c.OnCollisionEnter(collision);
      });
    }
  }
}

namespace {

// The controller does not run into its own object or the objects under it.
bool NotPartOf(const void* user, const void* context) {
  // The casts rely on what the filter is given: a shape's user pointer is its Collider, and the
  // context is the Transform that MoveController passes.
  const auto* c = static_cast<const Collider*>(user);
  const auto* root = static_cast<const Transform*>(context);
  return !c->transform().IsChildOf(*root);
}

}  // namespace
}  // namespace detail

using namespace detail;

// Sweeps the controller's shape, then brings the Transform, the actor, the flags and the velocity
// up to date, and only then reports the hits. Callbacks therefore see the finished move.
CollisionFlags PhysicsService::MoveController(CharacterController& cc, Vector3 motion) {
  State& s = *state_;
  if (!motion.IsFinite()) {
    Debug::Log(fmt::format("CharacterController.Move on {}: the motion is not finite; ignored",
                           cc.gameObject().name()));
    return CollisionFlags::None;
  }
  const int index = PhysicsAccess::Index(cc);
  if (index < 0 || !cc.isActiveAndEnabled()) return CollisionFlags::None;
  SyncIfStale();
  ColliderRecord& r = s.colliders[index];
  // The full sync may already have run earlier in this frame, so a Transform or shape changed
  // since then is picked up here before the sweep.
  if (r.collider->transform().changeCount() != r.seenChange || r.collider->localShape() != r.fields)
    SyncController(s, r);
  if (!r.valid || !r.actor) return CollisionFlags::None;

  Transform& t = cc.transform();
  const CharacterShape shape = ControllerShape(cc, r.lossyScale);
  CharacterMove move;
  move.center = ControllerCenter(cc);
  const int mask = static_cast<int>(s.layers.CollisionMask(cc.gameObject().layer()));
  const QueryFilter probe{mask, false, r.actor, &NotPartOf, &t};
  if (!MoveCharacter(s.physics, probe, shape, motion, cc.isGrounded(), move))
    return CollisionFlags::None;

  const Vector3 start = ControllerCenter(cc);
  const Vector3 delta = move.center - start;
  // The shape's centre need not be the Transform's origin, so the distance travelled is added
  // instead of assigning the end point: a centre going from (0, 1, 0) to (0, 1, 2) shifts the
  // Transform by (0, 0, 2).
  t.position(t.position() + delta);
  // Marks the move as already seen, or the next sync would take it for a change made by other
  // code.
  r.seenChange = t.changeCount();
  s.physics.MoveKinematic(r.actor, move.center, Quaternion::identity());
  PhysicsAccess::Flags(cc) = move.flags;
  const float dt = Time::deltaTime();
  // Measured from the distance covered, not the motion asked for: 0.1 m requested but stopped
  // after 0.05 m, with dt 0.02, gives 2.5 m/s. A zero dt gives zero velocity instead of a division
  // by zero.
  PhysicsAccess::Velocity(cc) = dt > 0 ? delta / dt : Vector3::zero();

  const CollisionFlags flags = move.flags;
  if (move.hits.empty()) return flags;
  // The controller and the hit colliders are put into Refs before the first callback, since a
  // callback may destroy any of them.
  Ref<CharacterController> self(&cc);
  std::vector<ControllerColliderHit> hits;
  for (const CharacterHit& h : move.hits) {
    ControllerColliderHit hit;
    hit.controller = self;
    hit.collider = static_cast<Collider*>(h.hit.user);
    hit.point = h.hit.point;
    hit.normal = h.hit.normal;
    hit.moveDirection = h.moveDirection;
    hit.moveLength = h.moveLength;
    hits.push_back(hit);
  }
  for (const ControllerColliderHit& hit : hits) {
    CharacterController* c = self.get();
    if (!c || !hit.collider || !c->gameObject().activeInHierarchy()) break;
    c->gameObject().SendToComponents([&](Component& comp) {
      if (hit.collider) comp.OnControllerColliderHit(hit);
    });
  }
  return flags;
}

}  // namespace engine
