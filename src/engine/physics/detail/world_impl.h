#pragma once

// Internal to the physics area: the Bullet side of PhysicsWorld. Never include
// this from a public header.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/collision_matrix.h"
#include "engine/physics/detail/query_tree.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace detail {

inline btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform MakeTransform(Vector3 p, Quaternion q) {
  return btTransform(ToBt(q.normalized()), ToBt(p));
}

// Longest ray or sweep the queries trace: an infinite maximum distance is
// clamped to this so Bullet never sees infinities.
constexpr float kMaxQueryDistance = 100000.0f;
// Contact points closer than this count as touching.
constexpr float kTouchDistance = 0.001f;
// At most this many shapes per actor (they share a byte in pair keys).
constexpr int kMaxShapesPerActor = 255;

struct ShapeSlot {
  ActorShape desc;
  std::unique_ptr<btCollisionShape> shape;
  btTransform inBody = btTransform::getIdentity();  // the shape in the Bullet body's frame
};

struct Actor {
  uint32_t generation = 0;
  bool alive = false;
  uint64_t serial = 0;  // creation order, keeps pair order stable
  ActorKind kind = ActorKind::Static;
  bool trigger = false;
  bool collisionEnabled = true;
  bool inWorld = false;
  int layer = 0;
  uint32_t shapeLayerBits = 0;  // union of the shapes' layer bits, for quick query rejects
  float mass = 1;
  bool gravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float drag = 0;
  float angularDrag = 0.05f;
  bool staticMoved = false;
  bool ownProxy = false;  // in the broadphase by our hand, not on Bullet's object list
  int dynamicIndex = -1;  // place in the world's list of dynamic actors while in the world
  btVector3 preStepVelocity{0, 0, 0};

  std::vector<ShapeSlot> shapes;
  std::unique_ptr<btCompoundShape> compound;  // only with more than one shape
  // Pivot to Bullet body frame: a single shape's own local pose (so a lone
  // collider's center is the body's center of mass), identity for compounds.
  btTransform offset = btTransform::getIdentity();
  std::unique_ptr<btRigidBody> body;
  // The query tree items of the shapes while in the world, in the static or
  // the moving tree.
  std::vector<int> items;
  bool itemsStatic = false;

  btCollisionShape* rootShape() const {
    return compound ? static_cast<btCollisionShape*>(compound.get()) : shapes[0].shape.get();
  }
};

struct PairRecord {
  ActorHandle a, b;  // oriented as first reported
  int shapeA = 0, shapeB = 0;
  bool trigger = false;
  uint32_t seenStep = 0;
};

class LayerOverlapFilter;

}  // namespace detail

struct PhysicsWorld::Impl {
  explicit Impl(const CollisionMatrix& layers);
  ~Impl();

  const CollisionMatrix& layers;
  uint32_t layersVersion = 0;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<detail::LayerOverlapFilter> filter;

  std::vector<std::unique_ptr<detail::Actor>> actors;
  // Slots of the dynamic actors in the world: what each step integrates and
  // refits, so that still actors cost a step nothing.
  std::vector<uint32_t> dynamicActors;
  std::vector<uint32_t> freeSlots;
  uint64_t nextSerial = 1;
  int liveCount = 0;
  btVector3 gravity{0, -9.81f, 0};

  // Bullet's broadphase trees grow by insertion; after many static
  // insertions (a scene load) they are rebuilt top-down, which keeps queries
  // fast. Bullet moves a new static proxy from its moving tree to its fixed
  // one over the next steps, again by insertion, so the rebuild is repeated
  // once that is done.
  int insertsSinceOptimize = 0;
  uint32_t reoptimizeAtStep = 0;
  void OptimizeIfNeeded() {
    if (insertsSinceOptimize < 64) return;
    broadphase->optimize();
    insertsSinceOptimize = 0;
    reoptimizeAtStep = stepCount + 3;
  }

  // What the queries walk (see query_tree.h): static shapes, and the rest.
  detail::QueryTree staticTree;
  detail::QueryTree movingTree;
  void AddItems(detail::Actor& a);
  void RemoveItems(detail::Actor& a);
  void UpdateItems(detail::Actor& a);
  // One shape of `a` as the queries see it.
  detail::QueryShape QueryShapeOf(const detail::Actor& a, int shape) const;
  void BuildTrees() {
    OptimizeIfNeeded();
    staticTree.Build();
    movingTree.Build();
  }

  std::unordered_map<uint64_t, detail::PairRecord> pairs;
  uint32_t stepCount = 0;
  std::vector<uint32_t> movedStatics;

  // The phases of Step, in order (see world_step.cpp).
  void PrepareBodies(float dt);
  void FollowMovedBodies();
  void CollectTouchingPairs();
  void ReportTouchingPairs(StepEvents& out);
  void ReportEndedPairs(StepEvents& out);
  // A shape pair touching in the current step, with its contact points.
  struct TouchingPair {
    uint64_t key = 0;
    detail::PairRecord record;
    std::vector<ContactPointData> points;
  };
  // Scratch of the step, kept between steps so that a quiet step allocates nothing.
  std::vector<TouchingPair> touching;
  std::unordered_map<uint64_t, size_t> touchingSlot;
  std::vector<std::pair<uint64_t, detail::PairRecord>> ended;

  detail::Actor* Get(ActorHandle id) const {
    if (id.generation == 0 || id.index >= actors.size()) return nullptr;
    detail::Actor* a = actors[id.index].get();
    return a && a->alive && a->generation == id.generation ? a : nullptr;
  }
  detail::Actor* FromObject(const btCollisionObject* o) const {
    if (!o) return nullptr;
    int index = o->getUserIndex();
    if (index < 0 || static_cast<size_t>(index) >= actors.size()) return nullptr;
    detail::Actor* a = actors[index].get();
    return a && a->alive ? a : nullptr;
  }
  ActorHandle IdOf(const detail::Actor& a) const {
    return {static_cast<uint32_t>(a.body->getUserIndex()), a.generation};
  }

  // Collision filter words for the broadphase: the group is the layer's bit,
  // the mask the layer's matrix row.
  int Group(const detail::Actor& a) const { return static_cast<int>(1u << a.layer); }
  int Mask(const detail::Actor& a) const { return static_cast<int>(layers.CollisionMask(a.layer)); }

  bool BuildShapes(detail::Actor& a, std::span<const ActorShape> shapes);
  void ApplyKind(detail::Actor& a);
  void AddToWorld(detail::Actor& a);
  void RemoveFromWorld(detail::Actor& a);
  // Drops every pair of `a`, appending trigger exits to `ended`.
  void EndPairs(const detail::Actor& a, std::vector<ContactEvent>* ended);
  void Refilter(detail::Actor& a);
  void RefreshFilters();
  void WakeAround(const btVector3& min, const btVector3& max);
  btTransform ShapeWorld(const detail::Actor& a, int shape) const {
    return a.body->getWorldTransform() * a.shapes[shape].inBody;
  }
  // Which shape of `a` a query or contact touched, from Bullet's child index.
  int ShapeIndex(const detail::Actor& a, int childIndex) const {
    if (!a.compound) return 0;
    return childIndex >= 0 && childIndex < static_cast<int>(a.shapes.size()) ? childIndex : 0;
  }
};

namespace detail {

// Who may pair with whom in the broadphase (see PhysicsWorld's comment).
class LayerOverlapFilter : public btOverlapFilterCallback {
 public:
  explicit LayerOverlapFilter(const PhysicsWorld::Impl& w) : world_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const PhysicsWorld::Impl& world_;
};

std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeGeometry& g);

}  // namespace detail
}  // namespace engine
