// Membership: which actor each collider, body and controller lives in, kept
// in line with the components as they are enabled, disabled and changed.

#include "engine/physics/physics_service.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/detail/service_state.h"

namespace engine {

// Logs a message only when it differs from the last one kept in `last`, so a fault that persists
// over many syncs gives one line, while a new bad value gives a new one. Callers clear `last` once
// the values are good again, which lets the same fault be reported if it returns.
void detail::ComplainOnce(std::string& last, const std::string& message) {
  if (last == message) return;
  last = message;
  Debug::Log(message);
}

namespace detail {

const char* TypeName(const ColliderRecord& r) {
  // Tested before the shape type, since a CharacterController is a Collider too and its record
  // also carries a type.
  if (r.controller) return "CharacterController";
  switch (r.fields.type) {
    case ShapeType::Box:
      return "BoxCollider";
    case ShapeType::Sphere:
      return "SphereCollider";
    case ShapeType::Capsule:
      return "CapsuleCollider";
  }
  return "Collider";
}

// Turns the fields and scale already in the record into a world-size shape. Use `out` only when
// this returns true: callers pass a local and copy it into r.geometry on success, and that is how
// a collider with bad fields keeps its last good shape.
bool DescribeCollider(ColliderRecord& r, ShapeGeometry* out) {
  std::string why;
  if (!ScaledGeometry(r.fields, r.lossyScale, out, &why)) {
    ComplainOnce(r.complaint, fmt::format("{} on {}: {}; the collider keeps its last good shape",
                                          TypeName(r), r.collider->gameObject().name(), why));
    return false;
  }
  r.complaint.clear();
  return true;
}

// Reads the collider's fields, layer and scale into its record.
void ReadCollider(ColliderRecord& r) {
  Collider& c = *r.collider;
  // Taken as they are, good or bad; whether they make a usable shape is decided later, by
  // DescribeCollider or SyncController.
  r.fields = c.localShape();
  // A controller's capsule is always solid, whatever its isTrigger says.
  r.trigger = r.controller ? false : c.isTrigger;
  r.layer = c.gameObject().layer();
  r.lossyScale = c.transform().lossyScale();
  r.seenChange = c.transform().changeCount();
  if (r.controller) r.detect = r.controller->detectCollisions;
}

// Uses r.geometry, so the record needs a valid shape before this is called. The pose is relative
// to the actor, not the world.
ActorShape ShapeOf(const ColliderRecord& r, Vector3 position, Quaternion rotation) {
  ActorShape s;
  s.geometry = r.geometry;
  s.localPosition = position;
  s.localRotation = rotation;
  s.layer = r.layer;
  // QueueEnded casts this pointer back to Collider*, so it must be stored as exactly that type and
  // not as a derived class.
  s.user = static_cast<void*>(r.collider);
  return s;
}

// Walks from the collider's own object up through its parents, so the nearest body wins.
// Rigidbodies that are not registered with the service have a negative index and are passed over;
// Remove(Rigidbody&) relies on this.
int FindBody(const Collider& c) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
      if (PhysicsAccess::Index(*rb) >= 0) return PhysicsAccess::Index(*rb);
  return -1;
}

// Moves the contacts that an actor change has just ended into the list of exits still to be
// reported. Clearing `ended` keeps the next call from queueing the same pair twice.
void QueueEnded(State& s) {
  for (const ContactEvent& e : s.ended)
    s.pendingExits.push_back({Ref<Collider>(static_cast<Collider*>(e.userA)),
                              Ref<Collider>(static_cast<Collider*>(e.userB))});
  s.ended.clear();
}

void DestroyOwnActor(State& s, ColliderRecord& r) {
  if (!r.actor) return;
  s.physics.DestroyActor(r.actor, &s.ended);
  QueueEnded(s);
  r.actor = {};
}

// A static or follower collider: its own actor at its Transform, the center
// as the shape's offset.
void PlaceOwnActor(State& s, ColliderRecord& r, ActorKind kind) {
  Collider& c = *r.collider;
  // The actor sits at the Transform without scale, so the center is scaled here: center (0, 1, 0)
  // at scale (2, 2, 2) becomes the offset (0, 2, 0).
  const Vector3 center = Vector3::Scale(r.fields.center, r.lossyScale);
  const Vector3 position = c.transform().position();
  const Quaternion rotation = c.transform().rotation();
  // Not valid means no good shape has ever been read; a collider that had one keeps its actor
  // through later bad fields.
  if (!r.valid) {
    DestroyOwnActor(s, r);
    return;
  }
  ActorShape shape = ShapeOf(r, center, Quaternion::identity());
  // An actor of another kind is replaced, for instance when a static collider becomes a trigger
  // riding on a body. Otherwise the actor is updated in place.
  if (!r.actor || s.physics.kind(r.actor) != kind) {
    DestroyOwnActor(s, r);
    ActorDesc d;
    d.kind = kind;
    d.position = position;
    d.rotation = rotation;
    d.layer = r.layer;
    d.isTrigger = r.trigger;
    d.shapes.push_back(shape);
    r.actor = s.physics.CreateActor(d);
  } else {
    s.physics.SetShapes(r.actor, std::span<const ActorShape>(&shape, 1), &s.ended);
    s.physics.SetLayer(r.actor, r.layer);
    s.physics.SetTrigger(r.actor, r.trigger);
    s.physics.SetPose(r.actor, position, rotation);
    QueueEnded(s);
  }
  // The actor holds this collider's shape and no other, so its index is 0.
  r.shape = 0;
}

// A body's settings from its fields; bad values keep the last good ones.
void ReadBodySettings(State& s, BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  std::string bad;
  // Written as a negated "finite and in range" so that NaN fails as well. The three numbers are
  // taken or refused together: a mass of 0 also holds back a new, valid drag.
  if (!(std::isfinite(rb.mass) && rb.mass > 0))
    bad = fmt::format("mass {} must be positive", rb.mass);
  else if (!(std::isfinite(rb.drag) && rb.drag >= 0))
    bad = fmt::format("drag {} must not be negative", rb.drag);
  else if (!(std::isfinite(rb.angularDrag) && rb.angularDrag >= 0))
    bad = fmt::format("angularDrag {} must not be negative", rb.angularDrag);
  if (!bad.empty()) {
    ComplainOnce(b.complaint,
                 fmt::format("Rigidbody on {}: {}; keeping {}", rb.gameObject().name(), bad,
                             b.settingsKnown ? "the last good values" : "defaults"));
  } else {
    b.complaint.clear();
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
  }
  // The flags and constraints have no bad values to guard against, so they are taken even when the
  // numbers above were refused.
  b.useGravity = rb.useGravity;
  b.isKinematic = rb.isKinematic;
  b.detectCollisions = rb.detectCollisions;
  b.constraints = rb.constraints;
  b.settingsKnown = true;
  (void)s;
}

void ApplyBodySettings(State& s, BodyRecord& b) {
  if (!b.actor) return;
  PhysicsWorld& w = s.physics;
  w.SetKind(b.actor, b.isKinematic ? ActorKind::Kinematic : ActorKind::Dynamic);
  w.SetMass(b.actor, b.mass);
  w.SetDrag(b.actor, b.drag, b.angularDrag);
  w.SetGravityEnabled(b.actor, b.useGravity);
  w.SetConstraints(b.actor, b.constraints);
  w.SetLayer(b.actor, b.rb->gameObject().layer());
  w.SetCollisionEnabled(b.actor, b.detectCollisions, &s.ended);
  // Followers are actors of their own, so turning collisions off on the body's actor does not
  // reach them; solid members are shapes of that actor and need nothing more.
  for (int m : b.members) {
    ColliderRecord& r = s.colliders[m];
    if (r.placement == Placement::Follower && r.actor)
      w.SetCollisionEnabled(r.actor, b.detectCollisions, &s.ended);
  }
  QueueEnded(s);
}

// A member's pose relative to its body's pivot.
void RelativePose(const ColliderRecord& r, const Transform& body, Vector3* position,
                  Quaternion* rotation) {
  const Transform& t = r.collider->transform();
  // Only the body's position and rotation are undone, not its scale, so the offset stays in world
  // units. A center at (5, 3, 0) on an unrotated body at (5, 1, 0) gives (0, 2, 0), whatever the
  // body's scale.
  const Quaternion inverse = Quaternion::Inverse(body.rotation());
  const Vector3 center = t.TransformPoint(r.fields.center);
  *position = inverse * (center - body.position());
  *rotation = inverse * t.rotation();
}

// Rereads the body and its members and brings the actors in line. With a solid box and a trigger
// sphere as members, the box becomes shape 0 of the body's actor and the sphere a kinematic actor
// of its own; with the sphere alone, the body's actor is itself a trigger. It can be called after
// any change to the member list, and with no usable member the body has no actor.
void RebuildBody(State& s, int index) {
  BodyRecord& b = s.bodies[index];
  Rigidbody& rb = *b.rb;
  ReadBodySettings(s, b);
  std::vector<int> solids, triggers;
  for (int m : b.members) {
    ColliderRecord& r = s.colliders[m];
    ReadCollider(r);
    ShapeGeometry g;
    if (DescribeCollider(r, &g)) {
      r.geometry = g;
      r.valid = true;
    }
    // A member without a good shape so far is left out of both lists and loses any actor of its
    // own further down.
    if (!r.valid) continue;
    RelativePose(r, rb.transform(), &r.relPosition, &r.relRotation);
    (r.trigger ? triggers : solids).push_back(m);
  }
  // Solid colliders make the body; triggers on it ride along as actors of
  // their own, unless the body has nothing but triggers.
  const bool onlyTriggers = solids.empty() && !triggers.empty();
  // Without this choice a body with nothing but triggers would have no shapes, and so no actor to
  // move.
  const std::vector<int>& shapesFrom = onlyTriggers ? triggers : solids;
  std::vector<ActorShape> shapes;
  for (int m : shapesFrom) {
    ColliderRecord& r = s.colliders[m];
    shapes.push_back(ShapeOf(r, r.relPosition, r.relRotation));
  }

  if (shapes.empty()) {
    if (b.actor) {
      s.physics.DestroyActor(b.actor, &s.ended);
      b.actor = {};
    }
  } else if (!b.actor) {
    ActorDesc d;
    d.kind = b.isKinematic ? ActorKind::Kinematic : ActorKind::Dynamic;
    d.position = rb.transform().position();
    d.rotation = rb.transform().rotation();
    d.layer = rb.gameObject().layer();
    d.isTrigger = onlyTriggers;
    // Drag, gravity and constraints are not set here; ApplyBodySettings at the end writes them for
    // new and existing actors alike.
    d.mass = b.mass;
    d.shapes = shapes;
    b.actor = s.physics.CreateActor(d);
  } else {
    s.physics.SetShapes(b.actor, shapes, &s.ended);
    s.physics.SetTrigger(b.actor, onlyTriggers);
  }
  b.actorIsTrigger = onlyTriggers;
  QueueEnded(s);

  // Every member starts over as a body shape with index -1, because one that was a follower last
  // time may be solid now. The loops below then give out the real places.
  for (int m : b.members) {
    ColliderRecord& r = s.colliders[m];
    r.placement = Placement::BodyShape;
    r.shape = -1;
  }
  for (size_t i = 0; i < shapesFrom.size(); ++i) {
    ColliderRecord& r = s.colliders[shapesFrom[i]];
    // A member that is now part of the body's actor must not keep an actor as well, or it would be
    // in the physics world twice.
    DestroyOwnActor(s, r);
    // shapesFrom and `shapes` were filled in the same order, so i is also the shape's index on the
    // actor.
    r.shape = static_cast<int>(i);
  }
  if (!onlyTriggers)
    for (int m : triggers) {
      ColliderRecord& r = s.colliders[m];
      r.placement = Placement::Follower;
      PlaceOwnActor(s, r, ActorKind::Kinematic);
    }
  for (int m : b.members) {
    ColliderRecord& r = s.colliders[m];
    // Members still at -1 had no good shape; followers are skipped because their actor is wanted.
    if (r.placement == Placement::BodyShape && r.shape < 0) DestroyOwnActor(s, r);
  }
  // Comes after the followers are placed, since it also switches their collisions.
  ApplyBodySettings(s, b);
  b.shapesDirty = false;
  b.seenChange = rb.transform().changeCount();
}

// Queues a static collider for a later update. The dirty flag keeps an index from entering the
// list twice, however many fields are written in between. Colliders in bodies and controllers are
// ignored here.
void MarkDirty(State& s, int index) {
  ColliderRecord& r = s.colliders[index];
  if (r.dirty || !r.alive || r.placement != Placement::Static) return;
  r.dirty = true;
  s.dirtyStatics.push_back(index);
}

// Counts the static colliders per Transform, because they share one watch. With two on the same
// object the first sets the watch, removing one leaves the count at 1, and only removing the
// second clears it. Each call with `on` needs exactly one later call without.
void WatchStatic(State& s, int index, bool on) {
  Transform& t = s.colliders[index].collider->transform();
  if (on) {
    if (++s.watchCount[&t] == 1) t.Watch(&s.staticWatch);
    return;
  }
  auto it = s.watchCount.find(&t);
  if (it == s.watchCount.end()) return;
  if (--it->second == 0) {
    s.watchCount.erase(it);
    t.Watch(nullptr);
  }
}

void DetachCollider(State& s, int index) {
  ColliderRecord& r = s.colliders[index];
  // Must run while the placement still says Static, as that is the only record that this collider
  // was counted.
  if (r.placement == Placement::Static) WatchStatic(s, index, false);
  if (r.placement == Placement::Controller) std::erase(s.controllerRecords, index);
  DestroyOwnActor(s, r);
  if (r.body >= 0) {
    BodyRecord& b = s.bodies[r.body];
    // Taken off the list before the rebuild, so the body's actor is remade without this collider's
    // shape.
    std::erase(b.members, index);
    const int body = r.body;
    r.body = -1;
    r.placement = Placement::None;
    RebuildBody(s, body);
  }
  r.placement = Placement::None;
}

// Puts a collider where it belongs now: in its body, or static on its own.
void AttachCollider(State& s, int index) {
  ColliderRecord& r = s.colliders[index];
  // Controllers are never made members of a body, even below a Rigidbody.
  if (r.controller) {
    r.placement = Placement::Controller;
    s.controllerRecords.push_back(index);
    SyncController(s, r);
    return;
  }
  const int body = FindBody(*r.collider);
  if (body >= 0) {
    r.body = body;
    r.placement = Placement::BodyShape;
    s.bodies[body].members.push_back(index);
    RebuildBody(s, body);
    return;
  }
  ReadCollider(r);
  ShapeGeometry g;
  if (DescribeCollider(r, &g)) {
    r.geometry = g;
    r.valid = true;
  }
  r.placement = Placement::Static;
  // Watched even when the shape is bad and no actor gets made, so that a later move or scale
  // change can still mark it dirty.
  WatchStatic(s, index, true);
  PlaceOwnActor(s, r, ActorKind::Static);
}

// Moves a collider only if its nearest body has changed. A static collider has body -1, which
// equals FindBody's "none", so it also stays where it is.
void Reattach(State& s, int index) {
  ColliderRecord& r = s.colliders[index];
  if (r.controller) return;
  const int body = FindBody(*r.collider);
  if (body == r.body && r.placement != Placement::None) return;
  DetachCollider(s, index);
  AttachCollider(s, index);
}

// The radius grows with the larger horizontal scale, and the height is raised to at least the two
// end caps. Radius 0.5 and height 2 at scale (2, 1, -3) give radius 1.5, and height 3 instead of
// 2. Skin width, step offset and the other limits are not scaled.
CharacterShape ControllerShape(const CharacterController& cc, Vector3 scale) {
  CharacterShape shape;
  const float horizontal = std::max(std::fabs(scale.x), std::fabs(scale.z));
  shape.radius = cc.radius * horizontal;
  shape.height = std::max(cc.height * std::fabs(scale.y), 2 * shape.radius);
  shape.skinWidth = cc.skinWidth;
  shape.stepOffset = cc.stepOffset;
  shape.slopeLimit = cc.slopeLimit;
  shape.minMoveDistance = cc.minMoveDistance;
  return shape;
}

Vector3 ControllerCenter(const CharacterController& cc) {
  return cc.transform().TransformPoint(cc.center);
}

// The capsule actor of a controller, rebuilt from its fields and placed at
// its Transform.
void SyncController(State& s, ColliderRecord& r) {
  CharacterController& cc = *r.controller;
  ReadCollider(r);
  const CharacterShape shape = ControllerShape(cc, r.lossyScale);
  std::string bad;
  // Both the field and the scaled value are tested: a good radius at horizontal scale 0 still
  // gives a capsule of radius 0.
  if (!(std::isfinite(cc.radius) && cc.radius > 0 && std::isfinite(shape.radius) &&
        shape.radius > 0))
    bad = fmt::format("radius {} must be positive", cc.radius);
  else if (!(std::isfinite(cc.height) && cc.height > 0 && std::isfinite(shape.height)))
    bad = fmt::format("height {} must be positive", cc.height);
  else if (!cc.center.IsFinite())
    bad = "center is not finite";
  else if (!shape.IsValid() || !(std::isfinite(cc.slopeLimit)))
    bad = "skinWidth, stepOffset, slopeLimit and minMoveDistance must be finite, not negative";
  // On bad fields r.geometry stays as it was, but the layer, position and detect flag below are
  // still updated.
  if (!bad.empty()) {
    ComplainOnce(r.complaint, fmt::format("CharacterController on {}: {}; the controller keeps its "
                                          "last good shape",
                                          cc.gameObject().name(), bad));
  } else {
    r.complaint.clear();
    r.valid = true;
    r.geometry.type = ShapeType::Capsule;
    r.geometry.radius = shape.radius;
    r.geometry.height = shape.height;
    r.geometry.axis = CapsuleAxis::Y;
  }
  if (!r.valid) {
    DestroyOwnActor(s, r);
    return;
  }
  const Vector3 center = ControllerCenter(cc);
  // The center is already part of the actor's position, so the shape has no offset. The rotation
  // is identity throughout, which keeps the capsule upright however the object turns.
  ActorShape capsule = ShapeOf(r, Vector3::zero(), Quaternion::identity());
  if (!r.actor) {
    ActorDesc d;
    d.kind = ActorKind::Kinematic;
    d.position = center;
    d.layer = r.layer;
    d.shapes.push_back(capsule);
    r.actor = s.physics.CreateActor(d);
  } else {
    s.physics.SetShapes(r.actor, std::span<const ActorShape>(&capsule, 1), &s.ended);
    s.physics.SetLayer(r.actor, r.layer);
    // A center that is not finite leaves the actor at its last position.
    if (center.IsFinite()) s.physics.SetPose(r.actor, center, Quaternion::identity());
  }
  s.physics.SetCollisionEnabled(r.actor, r.detect, &s.ended);
  QueueEnded(s);
}

}  // namespace detail

using namespace detail;

// `physics` is built from `layers`, so `layers` must stay declared before it: members are
// initialized in declaration order. The watch keeps a pointer to this State, which therefore must
// not move.
PhysicsService::State::State(World& w)
    : world(w), layers(CollisionMatrix::Game()), physics(layers) {
  staticWatch.state = this;
}

// A watch belongs to a Transform, not to one collider, so every registered collider on the object
// is marked; MarkDirty drops those that are not static.
void PhysicsService::State::StaticWatch::TransformChanged(Transform& t) {
  for (const auto& c : t.gameObject().components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()))
      if (const int index = PhysicsAccess::Index(*collider); index >= 0) MarkDirty(*state, index);
}

PhysicsService::PhysicsService(World& world) : state_(std::make_unique<State>(world)) {}

PhysicsService::~PhysicsService() {
  // Components never outlive their world's objects, but keep them from
  // calling back if one did.
  for (ColliderRecord& r : state_->colliders)
    if (r.alive && r.collider) {
      // The watch object lives inside state_ and goes away with it, so no Transform may still
      // point to it.
      if (r.placement == Placement::Static) r.collider->transform().Watch(nullptr);
      PhysicsAccess::Record(*r.collider).Clear();
    }
  for (BodyRecord& b : state_->bodies)
    if (b.alive && b.rb) {
      PhysicsAccess::Record(*b.rb).Clear();
    }
}

PhysicsWorld& PhysicsService::physicsWorld() {
  return state_->physics;
}
CollisionMatrix& PhysicsService::layers() {
  return state_->layers;
}

// Registers the collider but builds nothing: it waits in pendingColliders with placement None, and
// its fields are read when it joins. Adding it a second time does nothing.
void PhysicsService::Add(Collider& c) {
  State& s = *state_;
  if (PhysicsAccess::Index(c) >= 0) return;
  int index;
  if (!s.freeColliders.empty()) {
    index = s.freeColliders.back();
    s.freeColliders.pop_back();
    s.colliders[index] = ColliderRecord{};
  } else {
    index = static_cast<int>(s.colliders.size());
    s.colliders.emplace_back();
  }
  ColliderRecord& r = s.colliders[index];
  r.collider = &c;
  r.controller = dynamic_cast<CharacterController*>(&c);
  r.alive = true;
  // Slots are reused, so an index says nothing about age; the serial keeps rising and does.
  r.serial = s.nextSerial++;
  PhysicsAccess::Record(c).Bind(*this, index);
  s.pendingColliders.push_back(index);
}

void PhysicsService::FieldsWritten(Collider& c) {
  const int index = PhysicsAccess::Index(c);
  if (index >= 0) MarkDirty(*state_, index);
}

void PhysicsService::Remove(Collider& c) {
  State& s = *state_;
  const int index = PhysicsAccess::Index(c);
  if (index < 0 || index >= static_cast<int>(s.colliders.size()) || !s.colliders[index].alive)
    return;
  // A collider can be removed before it has joined. Left in the list, its index would later stand
  // for whichever collider reuses the slot.
  std::erase(s.pendingColliders, index);
  // Needs the record's placement and body, so it comes before the slot is reset and handed back.
  DetachCollider(s, index);
  s.colliders[index] = ColliderRecord{};
  s.freeColliders.push_back(index);
  PhysicsAccess::Record(c).Clear();
}

void PhysicsService::Add(Rigidbody& rb) {
  State& s = *state_;
  if (PhysicsAccess::Index(rb) >= 0) return;
  int index;
  if (!s.freeBodies.empty()) {
    index = s.freeBodies.back();
    s.freeBodies.pop_back();
    s.bodies[index] = BodyRecord{};
  } else {
    index = static_cast<int>(s.bodies.size());
    s.bodies.emplace_back();
  }
  BodyRecord& b = s.bodies[index];
  b.rb = &rb;
  b.alive = true;
  // From here on FindBody sees this body, which the loop below depends on.
  PhysicsAccess::Record(rb).Bind(*this, index);
  // Colliders below now move with this body (unless a nearer body holds them).
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
    const int r = PhysicsAccess::Index(*c);
    // Colliders still waiting to join are skipped; they will find this body themselves when they
    // do.
    if (r >= 0 && s.colliders[r].placement != Placement::None) Reattach(s, r);
  }
  // Needed even when no collider moved over, so that the body's settings are read.
  RebuildBody(s, index);
}

void PhysicsService::Remove(Rigidbody& rb) {
  State& s = *state_;
  const int index = PhysicsAccess::Index(rb);
  if (index < 0 || index >= static_cast<int>(s.bodies.size()) || !s.bodies[index].alive) return;
  BodyRecord& b = s.bodies[index];
  if (b.actor) {
    s.physics.DestroyActor(b.actor, &s.ended);
    QueueEnded(s);
    b.actor = {};
  }
  // Moved out first, because the record is reset before the members are placed again.
  std::vector<int> members = std::move(b.members);
  b.members.clear();
  // Must come before the loop below: while the body still had an index, FindBody would hand its
  // colliders straight back to it.
  PhysicsAccess::Record(rb).Clear();
  s.bodies[index] = BodyRecord{};
  s.freeBodies.push_back(index);
  // Its colliders fall back to a body further up, or become static.
  for (int m : members) {
    ColliderRecord& r = s.colliders[m];
    // Only followers have an actor of their own to drop; the shapes of the others went with the
    // body's actor above.
    DestroyOwnActor(s, r);
    r.body = -1;
    r.placement = Placement::None;
    AttachCollider(s, m);
  }
}

// Null when the collider is not registered or has no registered body at or above it.
Rigidbody* PhysicsService::AttachedBody(const Collider& c) const {
  const int index = PhysicsAccess::Index(c);
  if (index < 0) return nullptr;
  const ColliderRecord& r = state_->colliders[index];
  // Not joined yet: the body it will join.
  const int body = r.placement == Placement::None ? FindBody(c) : r.body;
  return body >= 0 ? state_->bodies[body].rb : nullptr;
}

}  // namespace engine
