#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"

namespace engine {

class CollisionMatrix;

// Handle of one actor of a PhysicsWorld: a slot index and the slot's
// generation, so a handle kept past DestroyActor reads as stale instead of
// reaching the slot's next tenant. A default handle is none.
struct ActorTag;
using ActorHandle = Handle<ActorTag>;

// Static actors never move by themselves (the owner may place them); kinematic
// ones are moved by their owner and push dynamic ones; dynamic ones are moved
// by the simulation.
enum class ActorKind : uint8_t { Static, Kinematic, Dynamic };

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

// The local axis a capsule runs along.
enum class CapsuleAxis : uint8_t { X = 0, Y = 1, Z = 2 };

// One collision shape in world units (scale already applied). A capsule's
// height is measured end to end, caps included.
struct ShapeGeometry {
  ShapeType type = ShapeType::Box;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                    // sphere, capsule
  float height = 2.0f;                    // capsule (at least 2 × radius)
  CapsuleAxis axis = CapsuleAxis::Y;      // capsule

  // Finite, positive sizes and a known axis.
  bool IsValid() const;
  bool operator==(const ShapeGeometry&) const = default;
};

// A shape of an actor: where it sits relative to the actor's pivot, the layer
// queries see it on, and an opaque pointer handed back by queries and contact
// events (the owning collider, for the component layer).
struct ActorShape {
  ShapeGeometry geometry;
  Vector3 localPosition;
  Quaternion localRotation;
  int layer = 0;
  void* user = nullptr;
};

struct ActorDesc {
  ActorKind kind = ActorKind::Static;
  Vector3 position;     // pivot
  Quaternion rotation;  // pivot
  int layer = 0;        // the layer the collision matrix filters by
  bool isTrigger = false;
  float mass = 1;                  // dynamic actors
  std::vector<ActorShape> shapes;  // one or more
};

// A query result: `distance` from the query origin along its direction (for
// sweeps, how far the swept shape travelled), the hit actor and which of its
// shapes, and that shape's user pointer.
struct QueryHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  ActorHandle actor;
  int shape = 0;
  void* user = nullptr;
};

// Every query filters by a layer mask (bit per layer of the hit shape) and by
// whether trigger shapes count.
struct QueryFilter {
  int layerMask = ~(1 << 2);
  bool hitTriggers = true;
  ActorHandle ignore;  // an actor the query passes through (the caster itself)
  // When set, a shape counts only if this returns true for its user pointer.
  bool (*accept)(const void* user, const void* context) = nullptr;
  const void* acceptContext = nullptr;
};

// One contact change found by Step. Trigger events are reported for pairs where
// either shape is a trigger, collision events for touching solid pairs; pairs
// are reported per shape pair. `relativeVelocity` is the velocity of a minus
// that of b just before contact; `points` index into the step's point list.
enum class ContactEventType : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct ContactPointData {
  Vector3 point;   // midway between the two surfaces
  Vector3 normal;  // from b towards a
  float separation = 0;
};

struct ContactEvent {
  ContactEventType type = ContactEventType::TriggerEnter;
  ActorHandle a, b;
  int shapeA = 0, shapeB = 0;
  void* userA = nullptr;
  void* userB = nullptr;
  Vector3 relativeVelocity;
  int firstPoint = 0, pointCount = 0;
};

// What one Step found.
struct StepEvents {
  std::vector<ContactEvent> events;
  std::vector<ContactPointData> points;
  void Clear() {
    events.clear();
    points.clear();
  }
};

// A static shape as the navigation builder sees it (see ForEachStaticShape).
struct StaticShapeView {
  ShapeGeometry geometry;
  Vector3 position;  // shape center, world
  Quaternion rotation;
  Vector3 boundsMin, boundsMax;  // world axis-aligned box around the shape
  int layer = 0;
  bool isTrigger = false;
  void* user = nullptr;
};

// A Bullet world behind a small handle API: actors made of box, sphere and
// capsule shapes, a layer collision matrix, the fixed step with its contact
// events, and the queries. It knows nothing of game objects; the physics
// service maps its actors to colliders through the shapes' user pointers.
//
// Pairs: two actors are tested against each other only when the matrix lets
// their layers meet and at least one of them is not static; solid pairs also
// need a dynamic actor (static and kinematic actors do not push each other).
// Trigger pairs report enter once, stay on every step and exit once.
//
// Every entry point checks its input: a stale handle does nothing, a NaN or
// infinite vector or a bad shape is refused (the call returns false or a none
// handle) so the world stays valid. Logging is left to the caller.
class PhysicsWorld {
 public:
  // `layers` must outlive the world; the world rereads it when its version
  // changes.
  explicit PhysicsWorld(const CollisionMatrix& layers);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Actors. CreateActor returns none for a bad description.
  ActorHandle CreateActor(const ActorDesc& desc);
  // Ends the actor's pairs; the trigger pairs that were overlapping are
  // appended to `ended` as TriggerExit events (when given) so the caller can
  // tell the survivors.
  void DestroyActor(ActorHandle id, std::vector<ContactEvent>* ended = nullptr);
  bool IsValid(ActorHandle id) const;

  // Takes the actor out of (or back into) collisions and queries, keeping its
  // state. Taking it out ends its pairs as DestroyActor does.
  void SetCollisionEnabled(ActorHandle id, bool enabled,
                           std::vector<ContactEvent>* ended = nullptr);
  bool collisionEnabled(ActorHandle id) const;

  // Replaces the shapes. When the new list holds the same user pointers in
  // the same order (a resize), the actor's pairs carry on; otherwise they end
  // as with DestroyActor.
  bool SetShapes(ActorHandle id, std::span<const ActorShape> shapes,
                 std::vector<ContactEvent>* ended = nullptr);
  // World-space box around one shape; false for a stale handle.
  bool ShapeBounds(ActorHandle id, int shape, Vector3* min, Vector3* max) const;
  void SetShapeLayer(ActorHandle id, int shape, int layer);
  void SetLayer(ActorHandle id, int layer);
  void SetTrigger(ActorHandle id, bool isTrigger);
  bool SetKind(ActorHandle id, ActorKind kind);
  ActorKind kind(ActorHandle id) const;

  // Pivot pose. SetPose places the actor at once, a teleport that gives it no
  // velocity (a dynamic actor keeps the one it had).
  bool SetPose(ActorHandle id, Vector3 position, Quaternion rotation);
  // Kinematic actors: the pose the next step moves to, with the velocity
  // that takes (so what is in the way is pushed). Other kinds: SetPose.
  bool MoveKinematic(ActorHandle id, Vector3 position, Quaternion rotation);
  Vector3 position(ActorHandle id) const;
  Quaternion rotation(ActorHandle id) const;

  // Dynamic actors.
  bool SetMass(ActorHandle id, float mass);
  // Linear and angular drag per second: each step scales the velocity by
  // 1 / (1 + drag × dt).
  void SetDrag(ActorHandle id, float linear, float angular);
  void SetGravityEnabled(ActorHandle id, bool enabled);
  void SetConstraints(ActorHandle id, RigidbodyConstraints constraints);
  Vector3 linearVelocity(ActorHandle id) const;
  bool SetLinearVelocity(ActorHandle id, Vector3 v);
  Vector3 angularVelocity(ActorHandle id) const;  // radians per second
  bool SetAngularVelocity(ActorHandle id, Vector3 w);
  bool AddForce(ActorHandle id, Vector3 force, ForceMode mode);
  bool AddForceAtPosition(ActorHandle id, Vector3 force, Vector3 position, ForceMode mode);
  bool AddTorque(ActorHandle id, Vector3 torque, ForceMode mode);
  bool IsSleeping(ActorHandle id) const;
  void Sleep(ActorHandle id);
  void WakeUp(ActorHandle id);
  // Velocity of the actor's material at a world point (any kind).
  Vector3 PointVelocity(ActorHandle id, Vector3 point) const;

  Vector3 gravity() const;
  void gravity(Vector3 g);

  // Advances the simulation by `dt` seconds and appends what changed.
  void Step(float dt, StepEvents& out);

  // Queries. Directions need not be unit length but must not be zero; shapes
  // that contain the query's start are not hit. The closest hit comes back as
  // an optional; the *All queries and OverlapSphere write into the caller's
  // span, nearest first (OverlapSphere in the order the actors joined), and
  // when more hits exist than it holds keep the first ones and say so. No
  // query allocates.
  std::optional<QueryHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                  const QueryFilter& filter) const;
  HitCount RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                      const QueryFilter& filter, std::span<QueryHit> hits) const;
  std::optional<QueryHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                     float maxDistance, const QueryFilter& filter) const;
  HitCount SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                         const QueryFilter& filter, std::span<QueryHit> hits) const;
  // Shapes touching or inside the sphere (one entry per shape, distance 0).
  HitCount OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                         std::span<QueryHit> hits) const;

  // Sweeps an upright capsule (axis y) of `radius` and end-to-end `height`
  // centered at `center`. Only shapes whose layer bit is in the mask and which
  // are not triggers count. Used by the character capsule's moves.
  std::optional<QueryHit> CapsuleSweep(Vector3 center, float radius, float height,
                                       Vector3 direction, float maxDistance,
                                       const QueryFilter& filter) const;
  // The push that moves the same capsule `clearance` away from every solid
  // shape it overlaps or comes within half the clearance of: per shape,
  // normal × (clearance − distance), summed into `push`. Returns the number
  // of such shapes. Dynamic actors are skipped (the capsule does not give way
  // to loose bodies; they give way to it).
  int CapsulePenetration(Vector3 center, float radius, float height, float clearance,
                         const QueryFilter& filter, Vector3* push) const;

  // The solid shapes passing `filter` whose boxes overlap the box min..max,
  // gathered once so that the several sweeps of one character move need not
  // walk the broadphase each time. Valid until actors change.
  struct ShapeSet {
    std::vector<ActorHandle> actors;
    std::vector<int> shapes;
    std::vector<uint8_t> dynamic;  // dynamic actors block sweeps but are not pushed out of
    void Clear() {
      actors.clear();
      shapes.clear();
      dynamic.clear();
    }
  };
  void GatherShapes(Vector3 min, Vector3 max, const QueryFilter& filter, ShapeSet& out) const;
  // CapsuleSweep and CapsulePenetration among a gathered set only.
  std::optional<QueryHit> CapsuleSweep(const ShapeSet& among, Vector3 center, float radius,
                                       float height, Vector3 direction, float maxDistance) const;
  int CapsulePenetration(const ShapeSet& among, Vector3 center, float radius, float height,
                         float clearance, Vector3* push) const;

  // The surface a hit lies on. For a box this is the face at the hit point; on
  // an edge or a corner `preferUp` picks the face facing most upward (standing
  // on a ledge) and otherwise the one closest to `contactNormal` (walking into
  // it). Other shapes are smooth: their contact normal is their surface.
  Vector3 SurfaceNormal(const QueryHit& hit, Vector3 contactNormal, bool preferUp) const;

  // Read-only walk over every static, collision-enabled shape (navigation
  // building), in creation order.
  void ForEachStaticShape(const std::function<void(const StaticShapeView&)>& visit) const;

  int actorCount() const;

  // The Bullet side, defined inside the physics area only.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
