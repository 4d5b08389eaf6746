#pragma once

#include <limits>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;

// A static collider as the navigation builder sees it. Read it at once: the
// collider pointer is only good until colliders change.
struct StaticColliderInfo {
  const Collider* collider = nullptr;
  ShapeGeometry shape;  // world sizes
  Vector3 position;     // the shape's centre, world space
  Quaternion rotation;  // the shape's orientation
  Bounds bounds;        // world axis-aligned box around it
  int layer = 0;
  bool walkable = false;  // the collider's `walkable` flag
  bool isTrigger = false;
};

// The physics queries and settings of the current world.
//
// Every query takes a maximum distance (infinite by default), a layer mask
// (bit per layer; rays default to every layer but 2, "Ignore Raycast") and a
// trigger rule (by default `queriesHitTriggers`, which is on). Colliders that
// contain the start of a ray or the starting sphere of a sphere cast are not
// hit. A NaN or infinite origin, direction or radius, or a NaN distance, is
// refused with one log line; a zero direction finds nothing.
//
// Queries see colliders as of the latest physics step or the first query of
// the frame, whichever is later; a collider enabled since joins at once, with
// the fields it has by then. SyncTransforms makes the queries see every
// Transform and field as it is now.
struct Physics {
  static constexpr int kDefaultRaycastLayers = LayerMask::kDefaultRaycastLayers;
  static constexpr int kAllLayers = LayerMask::kAllLayers;
  static constexpr int kIgnoreRaycastLayer = LayerMask::kIgnoreRaycastLayer;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vector3 gravity();  // (0, -9.81, 0) unless set
  static void gravity(Vector3 g);
  static bool queriesHitTriggers();
  static void queriesHitTriggers(bool hit);

  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The closest hit into `hit`.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
      int layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Sweeps a sphere of `radius` from `origin`; the closest hit into `hit`.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(
      Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
      int layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders touching or inside the sphere. Use the pointers at once.
  static std::vector<Collider*> OverlapSphere(
      Vector3 position, float radius, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The layer collision matrix of the current world (a copy of the one in
  // data/layers.json, made when the world's physics starts).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  static void SyncTransforms();

  // Every enabled static collider (no Rigidbody above it) with its world
  // shape, in the order they joined, appended to `out`. Triggers only when
  // `includeTriggers`. For the navigation builder.
  static void GetStaticColliders(std::vector<StaticColliderInfo>& out,
                                 bool includeTriggers = false);
};

}  // namespace engine
