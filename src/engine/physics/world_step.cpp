// The fixed step: drag, the Bullet step, then the contact bookkeeping that
// turns Bullet's persistent manifolds into enter, stay and exit events.

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"

namespace engine {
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

struct CurrentPair {
  uint64_t key = 0;
  PairRecord record;
  std::vector<ContactPointData> points;
};

}  // namespace

void PhysicsWorld::Step(float dt, StepEvents& out) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Impl& w = *impl_;
  if (w.layersVersion != w.layers.version()) w.RefreshFilters();
  w.OptimizeIfNeeded();

  for (auto& a : w.actors) {
    if (!a || !a->alive || !a->inWorld || a->kind != ActorKind::Dynamic) continue;
    btRigidBody& b = *a->body;
    if (!b.isActive()) {
      a->preStepVelocity = b.getLinearVelocity();
      continue;
    }
    // Drag as a per-second rate, independent of Bullet's damping model.
    if (a->drag > 0) b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + a->drag * dt)));
    if (a->angularDrag > 0)
      b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + a->angularDrag * dt)));
    // The velocity the solver meets at impact includes this step's forces.
    a->preStepVelocity =
        b.getLinearVelocity() +
        (b.getTotalForce() * b.getInvMass() + b.getGravity()) * dt * b.getLinearFactor();
  }

  w.world->stepSimulation(dt, 0, dt);
  // The queries' boxes follow the bodies that moved; now and then the moving
  // tree is rebuilt, as refitting alone slowly loosens it.
  for (auto& a : w.actors)
    if (a && a->alive && a->inWorld && a->kind == ActorKind::Dynamic && a->body->isActive())
      w.UpdateItems(*a);
  if (w.stepCount % 32 == 0) w.movingTree.Build(true);
  if (w.reoptimizeAtStep != 0 && w.stepCount + 1 >= w.reoptimizeAtStep) {
    w.broadphase->optimize();
    w.reoptimizeAtStep = 0;
  }

  for (uint32_t index : w.movedStatics) {
    Actor* a = w.actors[index].get();
    if (a && a->alive) {
      a->staticMoved = false;
      if (a->kind == ActorKind::Static) a->body->forceActivationState(ISLAND_SLEEPING);
    }
  }
  w.movedStatics.clear();

  // Which shape pairs touch now.
  ++w.stepCount;
  std::vector<CurrentPair> current;
  std::unordered_map<uint64_t, size_t> slot;
  const int manifolds = w.dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = w.dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    Actor* a = w.FromObject(m->getBody0());
    Actor* b = w.FromObject(m->getBody1());
    if (!a || !b) continue;
    const bool trigger = a->trigger || b->trigger;
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& cp = m->getContactPoint(p);
      if (cp.getDistance() >= kTouchDistance) continue;
      const int sa = w.ShapeIndex(*a, cp.m_index0);
      const int sb = w.ShapeIndex(*b, cp.m_index1);
      const uint64_t key = PairKey(a->body->getUserIndex(), sa, b->body->getUserIndex(), sb);
      auto [it, fresh] = slot.try_emplace(key, current.size());
      if (fresh) {
        CurrentPair c;
        c.key = key;
        c.record.a = w.IdOf(*a);
        c.record.b = w.IdOf(*b);
        c.record.shapeA = sa;
        c.record.shapeB = sb;
        c.record.trigger = trigger;
        current.push_back(std::move(c));
      }
      if (!trigger) {
        CurrentPair& c = current[it->second];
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

  auto velocityOf = [&](const Actor* a) {
    if (!a) return btVector3(0, 0, 0);
    if (a->kind == ActorKind::Dynamic) return a->preStepVelocity;
    if (a->kind == ActorKind::Kinematic) return a->body->getLinearVelocity();
    return btVector3(0, 0, 0);
  };
  auto makeEvent = [&](ContactEventType type, const PairRecord& r) {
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
  };

  for (CurrentPair& c : current) {
    auto it = w.pairs.find(c.key);
    if (it != w.pairs.end() && it->second.trigger != c.record.trigger) {
      // A shape turned trigger (or back) while touching: the old kind of
      // contact ends and the new one begins.
      if (it->second.trigger)
        out.events.push_back(makeEvent(ContactEventType::TriggerExit, it->second));
      w.pairs.erase(it);
      it = w.pairs.end();
    }
    if (it == w.pairs.end()) {
      c.record.seenStep = w.stepCount;
      w.pairs.emplace(c.key, c.record);
      if (c.record.trigger) {
        out.events.push_back(makeEvent(ContactEventType::TriggerEnter, c.record));
      } else {
        ContactEvent e = makeEvent(ContactEventType::CollisionEnter, c.record);
        e.relativeVelocity = FromBt(velocityOf(w.Get(c.record.a)) - velocityOf(w.Get(c.record.b)));
        e.firstPoint = static_cast<int>(out.points.size());
        e.pointCount = static_cast<int>(c.points.size());
        out.points.insert(out.points.end(), c.points.begin(), c.points.end());
        out.events.push_back(e);
      }
    } else {
      it->second.seenStep = w.stepCount;
      if (it->second.trigger)
        out.events.push_back(makeEvent(ContactEventType::TriggerStay, it->second));
    }
  }

  std::vector<std::pair<uint64_t, PairRecord>> gone;
  for (auto it = w.pairs.begin(); it != w.pairs.end();) {
    if (it->second.seenStep != w.stepCount) {
      gone.emplace_back(it->first, it->second);
      it = w.pairs.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(gone.begin(), gone.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [key, r] : gone)
    if (r.trigger) out.events.push_back(makeEvent(ContactEventType::TriggerExit, r));
}

}  // namespace engine
