/*
 * Keeps a Bullet world and a slot array of actors, which callers reach through handles made of an
 * index and a generation. An actor that is in the world has a broadphase proxy and one item per
 * shape in either the static or the moving query tree. What Bullet caches on insertion cannot be
 * edited in place, so changes of shapes, kind, trigger flag or filter take the actor out, alter
 * it, run ApplyKind and put it back. The records of touching pairs are kept apart from Bullet, so
 * they outlive such a round trip until EndPairs drops them. The public methods look the handle up
 * first and do nothing, or return a default, when it no longer resolves.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/world_impl.h"

namespace engine {

// The physics area's own types and helpers.
using namespace detail;
namespace {

bool Finite(float f) {
  return std::isfinite(f);
}
bool Finite(Vector3 v) {
  return v.IsFinite();
}
// The squared length must exceed 1e-12, because a quaternion of almost no length describes no
// rotation.
bool Finite(Quaternion q) {
  return q.IsFinite() && (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) > 1e-12f;
}

// Bodies resting slower than this (m/s, rad/s) for two seconds fall asleep.
// Bullet's own defaults (0.8, 1.0) would freeze items still rolling slowly.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

}  // namespace

// The finite checks are not redundant: infinity would pass the tests against zero. A capsule's
// height includes both round ends, so it must be at least twice the radius; the axis test catches
// values cast from outside the enum.
bool ShapeGeometry::IsValid() const {
  switch (type) {
    case ShapeType::Box:
      return Finite(halfExtents) && halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0;
    case ShapeType::Sphere:
      return Finite(radius) && radius > 0;
    case ShapeType::Capsule:
      return Finite(radius) && Finite(height) && radius > 0 && height >= 2 * radius &&
             static_cast<int>(axis) <= 2;
  }
  return false;
}

// Expects geometry that passed IsValid; an unknown type gives null.
std::unique_ptr<btCollisionShape> detail::MakeBulletShape(const ShapeGeometry& g) {
  switch (g.type) {
    case ShapeType::Box:
      return std::make_unique<btBoxShape>(ToBt(g.halfExtents));
    case ShapeType::Sphere:
      return std::make_unique<btSphereShape>(g.radius);
    case ShapeType::Capsule: {
      // Bullet wants the length of the straight part alone. A capsule of height 2 and radius 0.5
      // gets a cylinder of 1; at height 1 it gets 0, which is a sphere. The max absorbs rounding
      // just below zero.
      float cylinder = std::max(0.0f, g.height - 2 * g.radius);
      if (g.axis == CapsuleAxis::X) return std::make_unique<btCapsuleShapeX>(g.radius, cylinder);
      if (g.axis == CapsuleAxis::Z) return std::make_unique<btCapsuleShapeZ>(g.radius, cylinder);
      return std::make_unique<btCapsuleShape>(g.radius, cylinder);
    }
  }
  return nullptr;
}

// Decides which overlapping boxes become pairs at all. Both sides must accept each other's group.
// Two static actors are refused even if one is a trigger; otherwise a trigger pairs with whatever
// its mask allows, while solid actors need a dynamic one among them. So a kinematic trigger pairs
// with a static wall, but a solid kinematic body does not.
bool detail::LayerOverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                         btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const Actor* a = world_.FromObject(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const Actor* b = world_.FromObject(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a || !b || a == b) return false;
  if (a->kind == ActorKind::Static && b->kind == ActorKind::Static) return false;
  if (a->trigger || b->trigger) return true;
  return a->kind == ActorKind::Dynamic || b->kind == ActorKind::Dynamic;
}

// Built from the bottom up, since the Bullet world keeps plain pointers to the dispatcher,
// broadphase, solver and configuration it is given. The pair cache likewise holds a plain pointer
// to the filter.
PhysicsWorld::Impl::Impl(const CollisionMatrix& l) : layers(l) {
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                    solver.get(), configuration.get());
  world->setGravity(gravity);
  // Bullet refreshes the box of every object each step unless told not to;
  // static ones only move when SetPose moves them, which refreshes theirs.
  world->setForceUpdateAllAabbs(false);
  filter = std::make_unique<LayerOverlapFilter>(*this);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  layersVersion = layers.version();
}

// Bodies leave while the broadphase and dispatcher still exist. Static ones have to be taken out
// here, because Bullet's world does not have them on its object list and would not clean up their
// proxies.
PhysicsWorld::Impl::~Impl() {
  for (auto& a : actors)
    if (a && a->alive && a->inWorld) RemoveFromWorld(*a);
}

// Checks every shape before touching the actor, so a refusal leaves the old shapes in use. A
// single shape becomes the body's shape directly, with its local pose folded into the actor's
// offset; several go into a compound whose frame is the actor's pivot. For a single shape at local
// (0, 1, 0) and a pivot at (5, 0, 0), the unrotated body sits at (5, 1, 0).
bool PhysicsWorld::Impl::BuildShapes(Actor& a, std::span<const ActorShape> shapes) {
  if (shapes.empty() || shapes.size() > static_cast<size_t>(kMaxShapesPerActor)) return false;
  for (const ActorShape& s : shapes)
    if (!s.geometry.IsValid() || !Finite(s.localPosition) || !Finite(s.localRotation) ||
        s.layer < 0 || s.layer >= CollisionMatrix::kCount)
      return false;

  std::vector<ShapeSlot> slots;
  slots.reserve(shapes.size());
  uint32_t bits = 0;
  for (const ActorShape& s : shapes) {
    ShapeSlot slot;
    slot.desc = s;
    slot.shape = MakeBulletShape(s.geometry);
    // The tag ties the Bullet shape back to its slot; slots.size() is still the index this slot is
    // about to take.
    slot.shape->setUserIndex(static_cast<int>(slots.size()));
    // One bit per layer in use: shapes on layers 0 and 3 give 1 | 8 = 9.
    bits |= 1u << s.layer;
    slots.push_back(std::move(slot));
  }
  std::unique_ptr<btCompoundShape> compound;
  btTransform offset = btTransform::getIdentity();
  if (slots.size() == 1) {
    offset = MakeTransform(slots[0].desc.localPosition, slots[0].desc.localRotation);
    slots[0].inBody = btTransform::getIdentity();
  } else {
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(slots.size()));
    for (ShapeSlot& slot : slots) {
      slot.inBody = MakeTransform(slot.desc.localPosition, slot.desc.localRotation);
      // The compound borrows the child pointer and the slot keeps owning it. Moving the slots
      // later does not move the shapes on the heap, so the pointer stays good.
      compound->addChildShape(slot.inBody, slot.shape.get());
    }
  }

  // Keep the pivot where it is while the body frame moves with the new offset.
  btTransform pivot =
      a.body ? a.body->getWorldTransform() * a.offset.inverse() : btTransform::getIdentity();
  // The pivot had to be worked out before this point, as it needs the old offset. With the pivot
  // at height 0, a shape going from local height 1 to 2 lifts the body from 1 to 2 and the pivot
  // stays at 0.
  a.shapes = std::move(slots);
  a.compound = std::move(compound);
  a.offset = offset;
  a.shapeLayerBits = bits;
  if (a.body) {
    a.body->setCollisionShape(a.rootShape());
    a.body->setWorldTransform(pivot * a.offset);
    // Both transforms change together, so the shift of the body frame is not read as motion.
    a.body->setInterpolationWorldTransform(pivot * a.offset);
  }
  return true;
}

// Writes the actor's fields into its Bullet body, and can be run again whenever one of them
// changes. For a dynamic actor it also wakes the body and restarts its sleep timer; for the other
// kinds it clears the velocities.
void PhysicsWorld::Impl::ApplyKind(Actor& a) {
  btRigidBody& b = *a.body;
  // The old role is cleared first, or a body that changes kind or stops being a trigger would keep
  // its former flags.
  int flags = b.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (a.kind == ActorKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (a.kind == ActorKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (a.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.setCollisionFlags(flags);
  // Gravity is set per body below; without this flag Bullet would overwrite it with the world's
  // value when the body is added.
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);

  if (a.kind == ActorKind::Dynamic) {
    btVector3 inertia(0, 0, 0);
    // Inertia depends on both the root shape and the mass, which is why a change of either has to
    // come through here.
    a.rootShape()->calculateLocalInertia(a.mass, inertia);
    b.setMassProps(a.mass, inertia);
    b.updateInertiaTensor();
    // Must follow setMassProps: Bullet turns the acceleration into a force with the mass it knows
    // at that moment.
    b.setGravity(a.gravity ? gravity : btVector3(0, 0, 0));
    // A frozen axis gets factor 0 and a free one 1, so FreezePositionY alone gives the linear
    // factor (1, 0, 1).
    auto free = [&](RigidbodyConstraints bit) { return HasAny(a.constraints, bit) ? 0.0f : 1.0f; };
    b.setLinearFactor({free(RigidbodyConstraints::FreezePositionX),
                       free(RigidbodyConstraints::FreezePositionY),
                       free(RigidbodyConstraints::FreezePositionZ)});
    b.setAngularFactor({free(RigidbodyConstraints::FreezeRotationX),
                        free(RigidbodyConstraints::FreezeRotationY),
                        free(RigidbodyConstraints::FreezeRotationZ)});
    b.setSleepingThresholds(kSleepLinear, kSleepAngular);
    // Forced, because the plain setter refuses to leave DISABLE_DEACTIVATION, the state a formerly
    // kinematic body is in.
    b.forceActivationState(ACTIVE_TAG);
    b.setDeactivationTime(0);
  } else {
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setGravity(btVector3(0, 0, 0));
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    if (a.kind == ActorKind::Kinematic)
      b.forceActivationState(DISABLE_DEACTIVATION);
    else
      b.forceActivationState(ISLAND_SLEEPING);
  }
}

// Makes a self-contained copy for the query trees, so a later change of pose, layer, kind or
// trigger flag has to be carried over to the item. The index must be in range and the body must
// already have its user index.
detail::QueryShape PhysicsWorld::Impl::QueryShapeOf(const Actor& a, int shape) const {
  detail::QueryShape q;
  const ShapeSlot& s = a.shapes[static_cast<size_t>(shape)];
  q.pose = ShapeWorld(a, shape);
  q.geometry = s.desc.geometry;
  q.user = s.desc.user;
  q.serial = a.serial;
  q.actor = static_cast<uint32_t>(a.body->getUserIndex());
  q.generation = a.generation;
  q.shape = shape;
  q.layer = s.desc.layer;
  q.trigger = a.trigger;
  q.dynamic = a.kind == ActorKind::Dynamic;
  return q;
}

// Items are stored in shape order, so a.items[i] belongs to a.shapes[i]; UpdateItems and
// SetShapeLayer rely on that.
void PhysicsWorld::Impl::AddItems(Actor& a) {
  RemoveItems(a);
  // Remembers which tree holds the items, so that removal goes to the right one without asking the
  // current kind.
  a.itemsStatic = a.kind == ActorKind::Static;
  detail::QueryTree& tree = a.itemsStatic ? staticTree : movingTree;
  for (size_t i = 0; i < a.shapes.size(); ++i) {
    const detail::QueryShape q = QueryShapeOf(a, static_cast<int>(i));
    btVector3 mn, mx;
    a.shapes[i].shape->getAabb(q.pose, mn, mx);
    a.items.push_back(tree.Add(q, mn, mx));
  }
}

void PhysicsWorld::Impl::RemoveItems(Actor& a) {
  detail::QueryTree& tree = a.itemsStatic ? staticTree : movingTree;
  for (int item : a.items) tree.Remove(item);
  a.items.clear();
}

// Moves the existing items to the body's current pose. An actor outside the world has no items,
// and the loop does nothing.
void PhysicsWorld::Impl::UpdateItems(Actor& a) {
  detail::QueryTree& tree = a.itemsStatic ? staticTree : movingTree;
  for (size_t i = 0; i < a.items.size(); ++i) {
    const btTransform pose = ShapeWorld(a, static_cast<int>(i));
    btVector3 mn, mx;
    a.shapes[i].shape->getAabb(pose, mn, mx);
    tree.Move(a.items[i], pose, mn, mx);
  }
}

// Does nothing for an actor that is already in or has collision switched off, so callers may call
// it freely. The group and mask are handed to Bullet here, which is why a filter change needs a
// new insertion.
void PhysicsWorld::Impl::AddToWorld(Actor& a) {
  if (a.inWorld || !a.collisionEnabled) return;
  btRigidBody& b = *a.body;
  if (a.kind == ActorKind::Static) {
    // A static body gets its broadphase proxy but stays off Bullet's object
    // list: Bullet walks that list several times a step (boxes, islands,
    // kinematic states), and a town's thousands of still boxes need none of
    // it. Pairs, contacts and the solver reach it through the proxy.
    btVector3 mn, mx;
    b.getCollisionShape()->getAabb(b.getWorldTransform(), mn, mx);
    b.setBroadphaseHandle(broadphase->createProxy(mn, mx, b.getCollisionShape()->getShapeType(), &b,
                                                  Group(a), Mask(a), dispatcher.get()));
    // What the island builder would give a static body: no island of its own.
    b.setIslandTag(-1);
    b.setCompanionId(-2);
    a.ownProxy = true;
    ++insertsSinceOptimize;
  } else {
    world->addRigidBody(&b, Group(a), Mask(a));
    a.ownProxy = false;
  }
  // addRigidBody puts every static body to sleep and hands dynamic ones the
  // world gravity; both are ours to decide.
  ApplyKind(a);
  a.inWorld = true;
  if (a.kind == ActorKind::Dynamic) {
    // The list holds slot indices and the actor remembers its place in it, which lets
    // RemoveFromWorld take it out without a search.
    a.dynamicIndex = static_cast<int>(dynamicActors.size());
    dynamicActors.push_back(static_cast<uint32_t>(b.getUserIndex()));
  }
  AddItems(a);
}

// Undoes AddToWorld by what was recorded then (ownProxy, dynamicIndex, itemsStatic), not by the
// current kind. Pair records are left alone; a caller that wants them ended calls EndPairs first.
void PhysicsWorld::Impl::RemoveFromWorld(Actor& a) {
  if (!a.inWorld) return;
  btRigidBody& b = *a.body;
  if (a.ownProxy) {
    if (btBroadphaseProxy* proxy = b.getBroadphaseHandle()) {
      // The cached pairs refer to the proxy, so they go before it does.
      broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
      broadphase->destroyProxy(proxy, dispatcher.get());
      b.setBroadphaseHandle(nullptr);
    }
    a.ownProxy = false;
  } else {
    world->removeRigidBody(&b);
  }
  if (a.dynamicIndex >= 0) {
    // Swap the last dynamic actor into the gap.
    const uint32_t moved = dynamicActors.back();
    // With the list [4, 7, 9], removing actor 4 gives [9, 7], and actor 9 now remembers place 0.
    // If the actor is itself the last entry it is written onto itself, so its own index may be
    // reset only afterwards.
    dynamicActors[static_cast<size_t>(a.dynamicIndex)] = moved;
    actors[moved]->dynamicIndex = a.dynamicIndex;
    dynamicActors.pop_back();
    a.dynamicIndex = -1;
  }
  a.inWorld = false;
  RemoveItems(a);
}

// Drops every pair record of this actor and, if `ended` is given, appends an exit for those that
// were trigger pairs; solid contacts go without an event. It must run while both actors still
// resolve and still have the shapes the records were made with, because the user values are read
// from those shapes.
void PhysicsWorld::Impl::EndPairs(const Actor& a, std::vector<ContactEvent>* ended) {
  const uint32_t index = static_cast<uint32_t>(a.body->getUserIndex());
  std::vector<std::pair<uint64_t, PairRecord>> gone;
  for (auto it = pairs.begin(); it != pairs.end();) {
    const PairRecord& p = it->second;
    // The generation is compared too, so that a record of the slot's earlier occupant is not taken
    // for this actor's.
    if ((p.a.index == index && p.a.generation == a.generation) ||
        (p.b.index == index && p.b.generation == a.generation)) {
      gone.emplace_back(it->first, p);
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  if (!ended) return;
  // Sorting by pair key makes the order of the exits independent of the container's order.
  std::sort(gone.begin(), gone.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [key, p] : gone) {
    if (!p.trigger) continue;
    const Actor* pa = Get(p.a);
    const Actor* pb = Get(p.b);
    if (!pa || !pb) continue;
    ContactEvent e;
    e.type = ContactEventType::TriggerExit;
    e.a = p.a;
    e.b = p.b;
    e.shapeA = p.shapeA;
    e.shapeB = p.shapeB;
    e.userA = pa->shapes[p.shapeA].desc.user;
    e.userB = pb->shapes[p.shapeB].desc.user;
    ended->push_back(e);
  }
}

// The broadphase only looks for new pairs around proxies that move, so a
// filter change takes the actors out and puts them back: pairs the change
// allows are found at the next step, pairs it forbids are gone (and report
// their exits then). Our pair records survive, so nothing enters twice.
void PhysicsWorld::Impl::Refilter(Actor& a) {
  // An actor outside the world needs nothing, since its next insertion reads the current filter
  // anyway.
  if (!a.inWorld) return;
  RemoveFromWorld(a);
  AddToWorld(a);
}

// Stores the matrix version it brings the actors up to, then reinserts every live actor, which
// also wakes the dynamic ones through ApplyKind.
void PhysicsWorld::Impl::RefreshFilters() {
  layersVersion = layers.version();
  for (auto& a : actors)
    if (a && a->alive) Refilter(*a);
}

// Wakes every dynamic body whose broadphase box touches the given box, whatever its layer.
void PhysicsWorld::Impl::WakeAround(const btVector3& min, const btVector3& max) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      // activate(true) would wake static bodies as well, hence the test.
      if (!o->isStaticOrKinematicObject()) o->activate(true);
      return true;
    }
  } waker;
  broadphase->aabbTest(min, max, waker);
}

PhysicsWorld::PhysicsWorld(const CollisionMatrix& layers) : impl_(std::make_unique<Impl>(layers)) {}

PhysicsWorld::~PhysicsWorld() = default;

// Returns an empty handle when the pose, layer, mass or shapes are unusable. Everything that can
// be refused is checked before a slot is taken, so a refusal has nothing to undo.
ActorHandle PhysicsWorld::CreateActor(const ActorDesc& desc) {
  if (!Finite(desc.position) || !Finite(desc.rotation)) return {};
  if (desc.layer < 0 || desc.layer >= CollisionMatrix::kCount) return {};
  if (desc.kind == ActorKind::Dynamic && !(Finite(desc.mass) && desc.mass > 0)) return {};

  auto actor = std::make_unique<Actor>();
  Actor& a = *actor;
  a.kind = desc.kind;
  a.trigger = desc.isTrigger;
  a.layer = desc.layer;
  // Other kinds get a mass of 1, so that SetKind can later make them dynamic with a valid mass.
  a.mass = desc.kind == ActorKind::Dynamic ? desc.mass : 1.0f;
  if (!impl_->BuildShapes(a, desc.shapes)) return {};

  // The body starts with mass 0, and ApplyKind gives it the real one. Without a motion state, its
  // pose lives in the body's world transform alone.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, a.rootShape());
  info.m_startWorldTransform = MakeTransform(desc.position, desc.rotation) * a.offset;
  info.m_friction = 0.6f;
  info.m_restitution = 0.0f;
  a.body = std::make_unique<btRigidBody>(info);

  uint32_t index;
  if (!impl_->freeSlots.empty()) {
    index = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
    // The dead entry kept the last generation: a slot last used with generation 1 comes back as 2,
    // and old handles to it no longer match. Zero is skipped when the counter wraps.
    a.generation = impl_->actors[index]->generation + 1;
    if (a.generation == 0) a.generation = 1;
    impl_->actors[index] = std::move(actor);
  } else {
    index = static_cast<uint32_t>(impl_->actors.size());
    a.generation = 1;
    impl_->actors.push_back(std::move(actor));
  }
  a.alive = true;
  a.serial = impl_->nextSerial++;
  // Needed before insertion, because the query items and the list of dynamic actors read the slot
  // index from the body.
  a.body->setUserIndex(static_cast<int>(index));
  // AddToWorld runs this again, but addRigidBody looks at the static flag on the way in, and the
  // body built with mass 0 still carries it.
  impl_->ApplyKind(a);
  impl_->AddToWorld(a);
  ++impl_->liveCount;
  return {index, a.generation};
}

// The order matters: EndPairs needs the actor to resolve, and RemoveFromWorld needs its body and
// its entry in the slot array. `ended` may be null.
void PhysicsWorld::DestroyActor(ActorHandle id, std::vector<ContactEvent>* ended) {
  Actor* a = impl_->Get(id);
  if (!a) return;
  impl_->EndPairs(*a, ended);
  impl_->RemoveFromWorld(*a);
  // Keep the slot (and its generation) but free the Bullet objects now.
  auto dead = std::make_unique<Actor>();
  dead->generation = a->generation;
  impl_->actors[id.index] = std::move(dead);
  impl_->freeSlots.push_back(id.index);
  --impl_->liveCount;
}

bool PhysicsWorld::IsValid(ActorHandle id) const {
  return impl_->Get(id) != nullptr;
}

int PhysicsWorld::actorCount() const {
  return impl_->liveCount;
}

// The actor keeps its body, pose and shapes while disabled; it just leaves the broadphase and the
// query trees.
void PhysicsWorld::SetCollisionEnabled(ActorHandle id, bool enabled,
                                       std::vector<ContactEvent>* ended) {
  Actor* a = impl_->Get(id);
  if (!a || a->collisionEnabled == enabled) return;
  // Set first, because AddToWorld refuses an actor whose flag is off.
  a->collisionEnabled = enabled;
  if (enabled) {
    impl_->AddToWorld(*a);
  } else {
    impl_->EndPairs(*a, ended);
    impl_->RemoveFromWorld(*a);
  }
}

bool PhysicsWorld::collisionEnabled(ActorHandle id) const {
  const Actor* a = impl_->Get(id);
  return a && a->collisionEnabled;
}

// Tells two cases apart by the shapes' user values. If they match one for one, the shapes are the
// same ones with new dimensions, pose or layer, and the pair records stay: growing a sphere from
// 0.5 to 0.6 causes no exit. If the number or a user value differs, shape indices in the records
// lose their meaning, so the pairs are ended first.
bool PhysicsWorld::SetShapes(ActorHandle id, std::span<const ActorShape> shapes,
                             std::vector<ContactEvent>* ended) {
  Actor* a = impl_->Get(id);
  if (!a) return false;
  bool same = shapes.size() == a->shapes.size();
  bool identical = same;
  for (size_t i = 0; same && i < shapes.size(); ++i) {
    const ActorShape& n = shapes[i];
    const ActorShape& o = a->shapes[i].desc;
    same = n.user == o.user;
    identical = identical && same && n.geometry == o.geometry &&
                n.localPosition == o.localPosition && n.localRotation == o.localRotation &&
                n.layer == o.layer;
  }
  // Nothing changed: keep Bullet's caches (and the broadphase) as they are.
  if (identical) return true;
  if (!same) impl_->EndPairs(*a, ended);
  const bool wasIn = a->inWorld;
  // Bullet caches per-pair algorithms for the old shapes: take the body out
  // while they change, keeping the pairs' records so no enter repeats.
  impl_->RemoveFromWorld(*a);
  // If the new set is refused the old shapes are still there, and they go back in below.
  bool ok = impl_->BuildShapes(*a, shapes);
  // Called here as well so that an actor outside the world gets its new inertia too.
  impl_->ApplyKind(*a);
  if (wasIn) impl_->AddToWorld(*a);
  return ok;
}

void PhysicsWorld::SetShapeLayer(ActorHandle id, int shape, int layer) {
  Actor* a = impl_->Get(id);
  if (!a || shape < 0 || shape >= static_cast<int>(a->shapes.size()) || layer < 0 ||
      layer >= CollisionMatrix::kCount)
    return;
  a->shapes[shape].desc.layer = layer;
  // An actor outside the world has no items; its next AddItems reads the layer from the slot.
  if (static_cast<size_t>(shape) < a->items.size())
    (a->itemsStatic ? impl_->staticTree : impl_->movingTree).SetLayer(a->items[shape], layer);
  // Rebuilt from all shapes, not just cleared of the old bit, since another shape may still be on
  // the old layer.
  a->shapeLayerBits = 0;
  for (const ShapeSlot& s : a->shapes) a->shapeLayerBits |= 1u << s.desc.layer;
}

void PhysicsWorld::SetLayer(ActorHandle id, int layer) {
  Actor* a = impl_->Get(id);
  if (!a || layer < 0 || layer >= CollisionMatrix::kCount || a->layer == layer) return;
  a->layer = layer;
  impl_->Refilter(*a);
}

// The flag changes while the actor is out, because it decides which pairs the overlap filter lets
// through. Coming back in also gives the query items their new trigger flag.
void PhysicsWorld::SetTrigger(ActorHandle id, bool isTrigger) {
  Actor* a = impl_->Get(id);
  if (!a || a->trigger == isTrigger) return;
  const bool wasIn = a->inWorld;
  impl_->RemoveFromWorld(*a);
  a->trigger = isTrigger;
  impl_->ApplyKind(*a);
  if (wasIn) impl_->AddToWorld(*a);
}

// Static actors enter the world by another path and use another query tree, so the kind may change
// only while the actor is out.
bool PhysicsWorld::SetKind(ActorHandle id, ActorKind kind) {
  Actor* a = impl_->Get(id);
  if (!a) return false;
  if (a->kind == kind) return true;
  const bool wasIn = a->inWorld;
  // Keep the pose; a body turned kinematic stops, one turned dynamic starts at rest.
  impl_->RemoveFromWorld(*a);
  a->kind = kind;
  impl_->ApplyKind(*a);
  a->body->setLinearVelocity(btVector3(0, 0, 0));
  a->body->setAngularVelocity(btVector3(0, 0, 0));
  a->body->setInterpolationWorldTransform(a->body->getWorldTransform());
  if (wasIn) impl_->AddToWorld(*a);
  return true;
}

// Computed from the shape and the body's pose, so it also works for an actor whose collision is
// off. Either output pointer may be null.
bool PhysicsWorld::ShapeBounds(ActorHandle id, int shape, Vector3* min, Vector3* max) const {
  const Actor* a = impl_->Get(id);
  if (!a || shape < 0 || shape >= static_cast<int>(a->shapes.size())) return false;
  btVector3 mn, mx;
  a->shapes[shape].shape->getAabb(impl_->ShapeWorld(*a, shape), mn, mx);
  if (min) *min = FromBt(mn);
  if (max) *max = FromBt(mx);
  return true;
}

// A handle that no longer resolves reads as Static, so IsValid is needed to tell the two apart.
ActorKind PhysicsWorld::kind(ActorHandle id) const {
  const Actor* a = impl_->Get(id);
  return a ? a->kind : ActorKind::Static;
}

// Teleports the actor and leaves a dynamic body's velocity as it was. Returns false, changing
// nothing, for an unresolved handle or a pose that is not finite.
bool PhysicsWorld::SetPose(ActorHandle id, Vector3 position, Quaternion rotation) {
  Actor* a = impl_->Get(id);
  if (!a || !Finite(position) || !Finite(rotation)) return false;
  btRigidBody& b = *a->body;
  btVector3 oldMin, oldMax;
  // Taken before the pose changes: bodies resting where a static actor used to be have to wake
  // too.
  b.getCollisionShape()->getAabb(b.getWorldTransform(), oldMin, oldMax);
  const btTransform t = MakeTransform(position, rotation) * a->offset;
  b.setWorldTransform(t);
  // A placement is a teleport: no velocity is inferred from the jump.
  b.setInterpolationWorldTransform(t);
  if (a->kind == ActorKind::Dynamic) b.activate(true);
  if (a->inWorld) {
    impl_->world->updateSingleAabb(&b);
    impl_->UpdateItems(*a);
    if (a->kind == ActorKind::Static) {
      // Sleeping bodies next to a moved static shape must see it, and its
      // pairs need one fresh test (static bodies are never 'active' otherwise).
      btVector3 newMin, newMax;
      b.getCollisionShape()->getAabb(t, newMin, newMax);
      // The two corners grow to cover both the old and the new box. If a floor is lowered from
      // height 0 to -3, a crate asleep on it wakes and falls instead of hanging in the air.
      oldMin.setMin(newMin);
      oldMax.setMax(newMax);
      impl_->WakeAround(oldMin, oldMax);
      // The flag keeps the index from being listed twice when the actor is placed several times
      // before it is reset.
      if (!a->staticMoved) {
        a->staticMoved = true;
        b.forceActivationState(ACTIVE_TAG);
        impl_->movedStatics.push_back(id.index);
      }
    }
  }
  return true;
}

// For kinematic actors the interpolation transform is left at the old pose, which is the
// difference from SetPose. Other kinds are simply placed.
bool PhysicsWorld::MoveKinematic(ActorHandle id, Vector3 position, Quaternion rotation) {
  Actor* a = impl_->Get(id);
  if (!a || !Finite(position) || !Finite(rotation)) return false;
  if (a->kind != ActorKind::Kinematic) return SetPose(id, position, rotation);
  // Only the target changes: the step infers the velocity from the previous
  // pose, which is what lets a moving kinematic body push dynamic ones.
  a->body->setWorldTransform(MakeTransform(position, rotation) * a->offset);
  if (a->inWorld) {
    impl_->world->updateSingleAabb(a->body.get());
    impl_->UpdateItems(*a);
  }
  return true;
}

Vector3 PhysicsWorld::position(ActorHandle id) const {
  const Actor* a = impl_->Get(id);
  if (!a) return {};
  // Takes the shape offset back out: a body at (5, 1, 0) with offset (0, 1, 0) and no rotation
  // reports the pivot (5, 0, 0).
  return FromBt((a->body->getWorldTransform() * a->offset.inverse()).getOrigin());
}

Quaternion PhysicsWorld::rotation(ActorHandle id) const {
  const Actor* a = impl_->Get(id);
  if (!a) return {};
  return FromBt((a->body->getWorldTransform() * a->offset.inverse()).getRotation());
}

// A static or kinematic actor just stores the mass until it turns dynamic. For a dynamic one the
// inertia is worked out anew, which also wakes it.
bool PhysicsWorld::SetMass(ActorHandle id, float mass) {
  Actor* a = impl_->Get(id);
  if (!a || !Finite(mass) || mass <= 0) return false;
  a->mass = mass;
  if (a->kind == ActorKind::Dynamic) impl_->ApplyKind(*a);
  return true;
}

// Kept on the actor and not passed to Bullet's damping here; negative values count as 0.
void PhysicsWorld::SetDrag(ActorHandle id, float linear, float angular) {
  Actor* a = impl_->Get(id);
  if (!a || !Finite(linear) || !Finite(angular)) return;
  a->drag = std::max(0.0f, linear);
  a->angularDrag = std::max(0.0f, angular);
}

void PhysicsWorld::SetGravityEnabled(ActorHandle id, bool enabled) {
  Actor* a = impl_->Get(id);
  if (!a) return;
  a->gravity = enabled;
  if (a->kind == ActorKind::Dynamic) {
    a->body->setGravity(enabled ? impl_->gravity : btVector3(0, 0, 0));
    // A sleeping body would otherwise ignore the change, for example by staying in the air after
    // gravity returns.
    a->body->activate(true);
  }
}

void PhysicsWorld::SetConstraints(ActorHandle id, RigidbodyConstraints constraints) {
  Actor* a = impl_->Get(id);
  if (!a) return;
  a->constraints = constraints;
  if (a->kind == ActorKind::Dynamic) impl_->ApplyKind(*a);
}

Vector3 PhysicsWorld::linearVelocity(ActorHandle id) const {
  const Actor* a = impl_->Get(id);
  return a ? FromBt(a->body->getLinearVelocity()) : Vector3{};
}

bool PhysicsWorld::SetLinearVelocity(ActorHandle id, Vector3 v) {
  Actor* a = impl_->Get(id);
  if (!a || !Finite(v) || a->kind != ActorKind::Dynamic) return false;
  // The factor removes motion along frozen axes: with Y frozen, (3, 2, 1) becomes (3, 0, 1).
  a->body->setLinearVelocity(ToBt(v) * a->body->getLinearFactor());
  a->body->activate(true);
  return true;
}

Vector3 PhysicsWorld::angularVelocity(ActorHandle id) const {
  const Actor* a = impl_->Get(id);
  return a ? FromBt(a->body->getAngularVelocity()) : Vector3{};
}

bool PhysicsWorld::SetAngularVelocity(ActorHandle id, Vector3 w) {
  Actor* a = impl_->Get(id);
  if (!a || !Finite(w) || a->kind != ActorKind::Dynamic) return false;
  a->body->setAngularVelocity(ToBt(w) * a->body->getAngularFactor());
  a->body->activate(true);
  return true;
}

// False means a bad handle or a value that is not finite; a body that ignores forces still counts
// as success. Forces add up until the next step, while impulses change the velocity at once.
bool PhysicsWorld::AddForceAtPosition(ActorHandle id, Vector3 force, Vector3 position,
                                      ForceMode mode) {
  Actor* a = impl_->Get(id);
  if (!a || !Finite(force) || !Finite(position)) return false;
  if (a->kind != ActorKind::Dynamic) return true;  // kinematic and static bodies ignore forces
  btRigidBody& b = *a->body;
  const btVector3 f = ToBt(force);
  // Bullet takes the arm from the center of mass, not a world point.
  const btVector3 rel = ToBt(position) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b.applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass cancels Bullet's division: 10 m/s² on 2 kg is applied as 20 N and
      // gives 10 m/s² again. VelocityChange does the same with an impulse.
      b.applyForce(f * a->mass, rel);
      break;
    case ForceMode::Impulse:
      b.applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      b.applyImpulse(f * a->mass, rel);
      break;
  }
  b.activate(true);
  return true;
}

bool PhysicsWorld::AddForce(ActorHandle id, Vector3 force, ForceMode mode) {
  Actor* a = impl_->Get(id);
  if (!a) return false;
  // Pushing at the center of mass makes the arm zero, so the body gains no spin.
  return AddForceAtPosition(id, force, FromBt(a->body->getCenterOfMassPosition()), mode);
}

bool PhysicsWorld::AddTorque(ActorHandle id, Vector3 torque, ForceMode mode) {
  Actor* a = impl_->Get(id);
  if (!a || !Finite(torque)) return false;
  if (a->kind != ActorKind::Dynamic) return true;
  btRigidBody& b = *a->body;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Bullet stores the inverse inertia, so inverting it gives the inertia itself. Torque =
      // inertia * t then yields the angular acceleration t whatever the body's shape;
      // VelocityChange uses the same trick.
      b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b.applyTorqueImpulse(b.getInvInertiaTensorWorld().inverse() * t);
      break;
  }
  b.activate(true);
  return true;
}

bool PhysicsWorld::IsSleeping(ActorHandle id) const {
  const Actor* a = impl_->Get(id);
  // Static bodies are kept in a sleeping state by ApplyKind, so the kind is checked to report
  // false for them.
  return a && a->kind == ActorKind::Dynamic && !a->body->isActive();
}

void PhysicsWorld::Sleep(ActorHandle id) {
  Actor* a = impl_->Get(id);
  if (!a || a->kind != ActorKind::Dynamic) return;
  // Cleared first, or the body would carry on with its old motion when it wakes.
  a->body->setLinearVelocity(btVector3(0, 0, 0));
  a->body->setAngularVelocity(btVector3(0, 0, 0));
  a->body->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(ActorHandle id) {
  Actor* a = impl_->Get(id);
  if (a && a->kind == ActorKind::Dynamic) a->body->activate(true);
}

Vector3 PhysicsWorld::PointVelocity(ActorHandle id, Vector3 point) const {
  const Actor* a = impl_->Get(id);
  if (!a || !Finite(point)) return {};
  const btRigidBody& b = *a->body;
  // Adds the part due to spin to the linear velocity. A body at rest turning at 2 rad/s about Y
  // moves at (0, 0, -2) at a point 1 m along X from its center of mass.
  return FromBt(b.getVelocityInLocalPoint(ToBt(point) - b.getCenterOfMassPosition()));
}

Vector3 PhysicsWorld::gravity() const {
  return FromBt(impl_->gravity);
}

void PhysicsWorld::gravity(Vector3 g) {
  if (!Finite(g)) return;
  impl_->gravity = ToBt(g);
  impl_->world->setGravity(impl_->gravity);
  // ApplyKind opts the bodies out of world gravity, so each one that uses gravity must be told.
  // Going through the actors also reaches those that are currently outside the Bullet world.
  for (auto& a : impl_->actors)
    if (a && a->alive && a->kind == ActorKind::Dynamic && a->gravity) {
      a->body->setGravity(impl_->gravity);
      a->body->activate(true);
    }
}

// Visits every shape of the enabled static actors, triggers included and marked as such. The
// visitor must not create or destroy actors, because the loop holds references into the slot
// array.
void PhysicsWorld::ForEachStaticShape(
    const std::function<void(const StaticShapeView&)>& visit) const {
  for (const auto& a : impl_->actors) {
    if (!a || !a->alive || a->kind != ActorKind::Static || !a->collisionEnabled) continue;
    for (size_t i = 0; i < a->shapes.size(); ++i) {
      const ShapeSlot& s = a->shapes[i];
      const btTransform t = impl_->ShapeWorld(*a, static_cast<int>(i));
      StaticShapeView v;
      v.geometry = s.desc.geometry;
      v.position = FromBt(t.getOrigin());
      v.rotation = FromBt(t.getRotation());
      btVector3 mn, mx;
      s.shape->getAabb(t, mn, mx);
      v.boundsMin = FromBt(mn);
      v.boundsMax = FromBt(mx);
      v.layer = s.desc.layer;
      v.isTrigger = a->trigger;
      v.user = s.desc.user;
      visit(v);
    }
  }
}

}  // namespace engine
