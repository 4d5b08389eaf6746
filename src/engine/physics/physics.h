#pragma once

#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collision_matrix.h"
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
  Vector3 position;     // the shape's center, world space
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
// trigger rule (by default `queriesHitTriggers`, which is on); the closest hit
// comes back as an optional, and the queries of many hits write into a
// caller's span and allocate nothing. Colliders that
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

  // The closest hit along the ray, or none.
  static std::optional<RaycastHit> Raycast(
      Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
      int layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit into `hits`, nearest first; when there are more than it holds,
  // the nearest ones and `truncated`.
  static HitCount RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers, std::span<RaycastHit> hits);
  static HitCount RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                             std::span<RaycastHit> hits);
  // Sweeps a sphere of `radius` from `origin`: the closest hit, or none.
  static std::optional<RaycastHit> SphereCast(
      Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
      int layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static HitCount SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                int layerMask, QueryTriggerInteraction triggers,
                                std::span<RaycastHit> hits);
  static HitCount SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                std::span<RaycastHit> hits);
  // Colliders touching or inside the sphere, in the order they joined, into
  // `colliders`. Use the pointers at once.
  static HitCount OverlapSphere(Vector3 position, float radius, int layerMask,
                                QueryTriggerInteraction triggers, std::span<Collider*> colliders);
  static HitCount OverlapSphere(Vector3 position, float radius, std::span<Collider*> colliders);

  // The layer collision matrix of the current world (a copy of the one in
  // data/layers.json, made when the world's physics starts).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  static void SyncTransforms();

  // The enabled static colliders (no Rigidbody above it) with their world
  // shapes, in the order they joined, into `out`: the count written, and
  // whether there were more than fit. Triggers only when `includeTriggers`.
  // For the navigation builder, which sizes `out` by StaticColliderCount.
  static HitCount GetStaticColliders(std::span<StaticColliderInfo> out,
                                     bool includeTriggers = false);
  // How many colliders GetStaticColliders would give.
  static int StaticColliderCount(bool includeTriggers = false);
};

}  // namespace engine
