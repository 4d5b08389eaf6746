#pragma once

// Internal to the physics area: the bookkeeping of PhysicsService.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_sweep.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace detail {

// How a collider takes part: a static actor of its own; a shape of its
// body's actor; a trigger riding along with its body as a kinematic actor of
// its own (a follower); or a character capsule.
enum class Placement : uint8_t { None, Static, BodyShape, Follower, Controller };

struct ColliderRecord {
  Collider* collider = nullptr;
  CharacterController* controller = nullptr;
  bool alive = false;
  uint64_t serial = 0;  // join order
  Placement placement = Placement::None;
  int body = -1;      // BodyRecord index while attached to a body
  ActorHandle actor;  // own actor (Static, Follower, Controller)
  int shape = 0;      // index in its actor

  // What was last applied, to notice changes.
  uint64_t seenChange = ~uint64_t{0};
  Collider::LocalShape fields;
  bool trigger = false;
  int layer = -1;
  bool detect = true;  // controllers: detectCollisions
  Vector3 lossyScale{1, 1, 1};
  // The last good world shape (none while `valid` is false).
  bool valid = false;
  ShapeGeometry geometry;
  // Body shapes: pose relative to the body's pivot.
  Vector3 relPosition;
  Quaternion relRotation;
  std::string complaint;  // the last bad value logged, so each is logged once
  bool dirty = false;     // static: listed to be looked at in the next sync
};

struct BodyRecord {
  Rigidbody* rb = nullptr;
  bool alive = false;
  ActorHandle actor;
  std::vector<int> members;  // attached collider records
  bool shapesDirty = true;
  bool actorIsTrigger = false;
  uint64_t seenChange = ~uint64_t{0};

  // Applied settings.
  bool settingsKnown = false;
  float mass = 1, drag = 0, angularDrag = 0.05f;
  bool useGravity = true, isKinematic = false, detectCollisions = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  std::string complaint;

  bool movePending = false;
  Vector3 movePosition;
  Quaternion moveRotation;
};

struct PendingExit {
  Ref<Collider> a, b;
};

}  // namespace detail

struct PhysicsService::State {
  explicit State(World& w);

  // Static colliders are looked at only when something tells: their Transform
  // (or an ancestor) moved, their object's layer or their fields changed.
  struct StaticWatch final : TransformWatcher {
    State* state = nullptr;
    void TransformChanged(Transform& t) override;
  };
  StaticWatch staticWatch;
  std::unordered_map<const Transform*, int> watchCount;  // static colliders per watched Transform
  std::vector<int> dirtyStatics;
  std::vector<int> controllerRecords;  // character capsules, looked at in every sync
  std::vector<int> reattach;           // scratch of a sync

  World& world;
  CollisionMatrix layers;
  PhysicsWorld physics;

  std::vector<detail::ColliderRecord> colliders;
  std::vector<int> freeColliders;
  std::vector<detail::BodyRecord> bodies;
  std::vector<int> freeBodies;
  uint64_t nextSerial = 1;
  // Colliders enabled since the last sync. They join at the next step, query
  // or frame end, so fields set right after AddComponent are in place.
  std::vector<int> pendingColliders;

  int syncedFrame = -1;
  bool steppedSinceSync = true;

  std::vector<detail::PendingExit> pendingExits;
  std::vector<ContactEvent> ended;  // scratch for ended pairs
  StepEvents events;
  // The world's hits of a query into a caller's span, before they become RaycastHits; it grows
  // to the largest span asked for and stays.
  std::vector<QueryHit> queryHits;
};

namespace detail {

// The physics area's door into the components' private state: the service and
// its steps keep each component's record (which service, and the index of its
// record there) through it.
struct PhysicsAccess {
  static ServiceRecord<PhysicsService>& Record(Collider& c) { return c.record_; }
  static ServiceRecord<PhysicsService>& Record(Rigidbody& b) { return b.record_; }
  // The index of the component's record, -1 while it takes no part.
  static int Index(const Collider& c) { return c.record_.index(); }
  static int Index(const Rigidbody& b) { return b.record_.index(); }
  static PhysicsService* Service(const Collider& c) { return c.record_.service(); }
  static CollisionFlags& Flags(CharacterController& cc) { return cc.flags_; }
  static Vector3& Velocity(CharacterController& cc) { return cc.velocity_; }
};

// Logs `message` once per distinct complaint held in `last`.
void ComplainOnce(std::string& last, const std::string& message);

// The service's steps, shared by its files.
using State = PhysicsService::State;
bool DescribeCollider(ColliderRecord& r, ShapeGeometry* out);
void ReadCollider(ColliderRecord& r);
int FindBody(const Collider& c);
void QueueEnded(State& s);
void PlaceOwnActor(State& s, ColliderRecord& r, ActorKind kind);
void ReadBodySettings(State& s, BodyRecord& b);
void ApplyBodySettings(State& s, BodyRecord& b);
void RelativePose(const ColliderRecord& r, const Transform& body, Vector3* position,
                  Quaternion* rotation);
void RebuildBody(State& s, int index);
void UpdateBody(State& s, int index, bool rebuild);
void Reattach(State& s, int index);
void SyncController(State& s, ColliderRecord& r);
void SyncAll(State& s);
void MarkDirty(State& s, int index);
// Starts or stops hearing of a static collider's Transform.
void WatchStatic(State& s, int index, bool on);
void JoinPending(State& s);
void AttachCollider(State& s, int index);
void WriteBack(State& s);
void DispatchContacts(State& s);
CharacterShape ControllerShape(const CharacterController& cc, Vector3 scale);
Vector3 ControllerCenter(const CharacterController& cc);
}  // namespace detail

}  // namespace engine
