#pragma once

#include <cstdint>

// Small value types shared by the physics world, its queries and the components.
namespace engine {

// Whether a query sees trigger volumes. `UseGlobal` takes the world setting
// (Physics::queriesHitTriggers, on by default).
enum class QueryTriggerInteraction : uint8_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How AddForce interprets its vector: a force (N, integrated over the step), an
// acceleration (m/s², mass ignored), an impulse (N·s, applied at once) or a
// velocity change (m/s, applied at once, mass ignored).
enum class ForceMode : uint8_t { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Axes a body may not move along or turn about; values combine as bits.
enum RigidbodyConstraints : uint32_t {
  kConstraintNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

// Which sides of the character capsule touched something during its last move.
enum CollisionFlags : uint32_t {
  kCollisionNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

}  // namespace engine
