#pragma once

#include <memory>
#include <vector>

#include "engine/core/service.h"
#include "engine/physics/physics.h"

namespace engine {

class World;
class Collider;
class Rigidbody;
class CharacterController;
class PhysicsWorld;
class CollisionMatrix;

// The physics of one world: the Bullet world and the bookkeeping that ties
// its actors to the colliders, bodies and character controllers of the
// scene. Stepped in the fixed step; trigger and collision notifications go
// out right after each step to every component of both objects (and of
// their bodies' objects), never to a destroyed one. Contacts that a
// collider's disabling, deactivation or destruction ends report their exits
// at the next step to the side that is still there and active (a destroyed
// collider cannot be handed to anyone, so the survivor of a destroyed
// partner hears nothing).
//
// Objects kept across scene loads keep their colliders; everything else
// leaves with its scene, so one service serves each loaded scene in turn.
class PhysicsService : public Service {
 public:
  static constexpr ServicePlace kPlace = ServicePlace::Physics;
  explicit PhysicsService(World& world);
  ~PhysicsService() override;

  void OnFixedStep() override;
  // Colliders enabled during the frame join by its end at the latest.
  void OnEndFrame() override;
  void OnSceneUnloaded() override;

  // Brings every actor in line with its Transform and fields now.
  void SyncTransforms();
  // The same, at most once per frame and after each step (queries call it).
  void SyncIfStale();

  PhysicsWorld& physicsWorld();
  CollisionMatrix& layers();
  bool queriesHitTriggers = true;

  // Query helpers behind the Physics facade (inputs already checked).
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                                    QueryTriggerInteraction triggers);
  HitCount RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                      QueryTriggerInteraction triggers, std::span<RaycastHit> out);
  std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                       float maxDistance, int mask,
                                       QueryTriggerInteraction triggers);
  HitCount SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                         int mask, QueryTriggerInteraction triggers, std::span<RaycastHit> out);
  HitCount OverlapSphere(Vector3 center, float radius, int mask, QueryTriggerInteraction triggers,
                         std::span<Collider*> out);
  HitCount GetStaticColliders(std::span<StaticColliderInfo> out, bool includeTriggers);
  int StaticColliderCount(bool includeTriggers);

  // Used by the components.
  void Add(Collider& c);
  void Remove(Collider& c);
  // A collider's shape field or trigger flag was written.
  void FieldsWritten(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);
  Rigidbody* AttachedBody(const Collider& c) const;
  Bounds BoundsOf(const Collider& c);
  // Brings one body's actor in line with its fields (before a call on it).
  void SyncBody(Rigidbody& b);
  struct BodyAccess;
  BodyAccess Body(Rigidbody& b);
  // MovePosition / MoveRotation: the pose the next step takes the body to.
  void QueueMove(Rigidbody& b, const Vector3* position, const Quaternion* rotation);
  CollisionFlags MoveController(CharacterController& cc, Vector3 motion);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// What a Rigidbody call needs: the world and its actor (none when the body
// has no collider to simulate).
struct PhysicsService::BodyAccess {
  PhysicsWorld* world = nullptr;
  ActorHandle actor;
  explicit operator bool() const { return world && actor; }
};

}  // namespace engine
