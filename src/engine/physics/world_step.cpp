// The fixed step: drag, the Bullet step, then the contact bookkeeping that
// turns Bullet's persistent manifolds into enter, stay and exit events.

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"

namespace engine {

// The physics area's own types and helpers.
using namespace detail;
namespace {

// Order-free key of a shape pair: the lower actor slot first.
uint64_t PairKey(uint32_t actorA, int shapeA, uint32_t actorB, int shapeB) {
  if (actorB < actorA || (actorB == actorA && shapeB < shapeA)) {
    std::swap(actorA, actorB);
    std::swap(shapeA, shapeB);
  }
  return (static_cast<uint64_t>(actorA) << 40) | (static_cast<uint64_t>(actorB & 0xFFFFFFu) << 16) |
         (static_cast<uint64_t>(shapeA & 0xFF) << 8) | static_cast<uint64_t>(shapeB & 0xFF);
}

ContactEvent MakeEvent(const PhysicsWorld::Impl& w, ContactEventType type, const PairRecord& r) {
  ContactEvent e;
  e.type = type;
  e.a = r.a;
  e.b = r.b;
  e.shapeA = r.shapeA;
  e.shapeB = r.shapeB;
  const Actor* pa = w.Get(r.a);
  const Actor* pb = w.Get(r.b);
  e.userA = pa ? pa->shapes[r.shapeA].desc.user : nullptr;
  e.userB = pb ? pb->shapes[r.shapeB].desc.user : nullptr;
  return e;
}

btVector3 VelocityOf(const Actor* a) {
  if (!a) return btVector3(0, 0, 0);
  if (a->kind == ActorKind::Dynamic) return a->preStepVelocity;
  if (a->kind == ActorKind::Kinematic) return a->body->getLinearVelocity();
  return btVector3(0, 0, 0);
}

}  // namespace

// Drag as a per-second rate, independent of Bullet's damping model, and the
// velocity each body meets an impact with.
void PhysicsWorld::Impl::PrepareBodies(float dt) {
  for (uint32_t index : dynamicActors) {
    Actor& a = *actors[index];
    btRigidBody& b = *a.body;
    if (!b.isActive()) {
      a.preStepVelocity = b.getLinearVelocity();
      continue;
    }
    if (a.drag > 0) b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + a.drag * dt)));
    if (a.angularDrag > 0)
      b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + a.angularDrag * dt)));
    // The velocity the solver meets at impact includes this step's forces.
    a.preStepVelocity =
        b.getLinearVelocity() +
        (b.getTotalForce() * b.getInvMass() + b.getGravity()) * dt * b.getLinearFactor();
  }
}

// The queries' boxes follow the bodies that moved; now and then the moving
// tree is rebuilt, as refitting alone slowly loosens it. Static bodies moved
// since the last step go back to sleep.
void PhysicsWorld::Impl::FollowMovedBodies() {
  for (uint32_t index : dynamicActors)
    if (actors[index]->body->isActive()) UpdateItems(*actors[index]);
  if (stepCount % 32 == 0) movingTree.Build(true);
  if (reoptimizeAtStep != 0 && stepCount + 1 >= reoptimizeAtStep) {
    broadphase->optimize();
    reoptimizeAtStep = 0;
  }
  for (uint32_t index : movedStatics) {
    Actor* a = actors[index].get();
    if (a && a->alive) {
      a->staticMoved = false;
      if (a->kind == ActorKind::Static) a->body->forceActivationState(ISLAND_SLEEPING);
    }
  }
  movedStatics.clear();
}

// Which shape pairs touch now, from Bullet's manifolds, into `touching`.
void PhysicsWorld::Impl::CollectTouchingPairs() {
  touching.clear();
  touchingSlot.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    Actor* a = FromObject(m->getBody0());
    Actor* b = FromObject(m->getBody1());
    if (!a || !b) continue;
    const bool trigger = a->trigger || b->trigger;
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& cp = m->getContactPoint(p);
      if (cp.getDistance() >= kTouchDistance) continue;
      const int sa = ShapeIndex(*a, cp.m_index0);
      const int sb = ShapeIndex(*b, cp.m_index1);
      const uint64_t key = PairKey(a->body->getUserIndex(), sa, b->body->getUserIndex(), sb);
      auto [it, fresh] = touchingSlot.try_emplace(key, touching.size());
      if (fresh) {
        TouchingPair c;
        c.key = key;
        c.record.a = IdOf(*a);
        c.record.b = IdOf(*b);
        c.record.shapeA = sa;
        c.record.shapeB = sb;
        c.record.trigger = trigger;
        touching.push_back(c);
      }
      if (trigger) continue;
      TouchingPair& c = touching[it->second];
      // Keep the orientation of the pair's first manifold.
      const bool flipped = c.record.a.index != static_cast<uint32_t>(a->body->getUserIndex());
      ContactPointData d;
      d.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
      d.normal = FromBt(flipped ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB);
      d.separation = cp.getDistance();
      c.points.push_back(d);
    }
  }
}

// Enter and stay events of the pairs touching now.
void PhysicsWorld::Impl::ReportTouchingPairs(StepEvents& out) {
  for (TouchingPair& c : touching) {
    auto it = pairs.find(c.key);
    if (it != pairs.end() && it->second.trigger != c.record.trigger) {
      // A shape turned trigger (or back) while touching: the old kind of
      // contact ends and the new one begins.
      if (it->second.trigger)
        out.events.push_back(MakeEvent(*this, ContactEventType::TriggerExit, it->second));
      pairs.erase(it);
      it = pairs.end();
    }
    if (it != pairs.end()) {
      it->second.seenStep = stepCount;
      if (it->second.trigger)
        out.events.push_back(MakeEvent(*this, ContactEventType::TriggerStay, it->second));
      continue;
    }
    c.record.seenStep = stepCount;
    pairs.emplace(c.key, c.record);
    if (c.record.trigger) {
      out.events.push_back(MakeEvent(*this, ContactEventType::TriggerEnter, c.record));
      continue;
    }
    ContactEvent e = MakeEvent(*this, ContactEventType::CollisionEnter, c.record);
    e.relativeVelocity = FromBt(VelocityOf(Get(c.record.a)) - VelocityOf(Get(c.record.b)));
    e.firstPoint = static_cast<int>(out.points.size());
    e.pointCount = static_cast<int>(c.points.size());
    out.points.insert(out.points.end(), c.points.begin(), c.points.end());
    out.events.push_back(e);
  }
}

// Pairs not seen this step end; trigger pairs report their exit, in key order.
void PhysicsWorld::Impl::ReportEndedPairs(StepEvents& out) {
  ended.clear();
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->second.seenStep != stepCount) {
      ended.emplace_back(it->first, it->second);
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(ended.begin(), ended.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [key, r] : ended)
    if (r.trigger) out.events.push_back(MakeEvent(*this, ContactEventType::TriggerExit, r));
}

void PhysicsWorld::Step(float dt, StepEvents& out) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Impl& w = *impl_;
  if (w.layersVersion != w.layers.version()) w.RefreshFilters();
  w.OptimizeIfNeeded();
  w.PrepareBodies(dt);
  w.world->stepSimulation(dt, 0, dt);
  w.FollowMovedBodies();
  ++w.stepCount;
  w.CollectTouchingPairs();
  w.ReportTouchingPairs(out);
  w.ReportEndedPairs(out);
}

}  // namespace engine
