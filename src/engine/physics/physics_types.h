#pragma once

#include <cstdint>
#include <type_traits>

// Small value types shared by the physics world, its queries and the components.
namespace engine {

// Whether a query sees trigger volumes. `UseGlobal` takes the world setting
// (Physics::queriesHitTriggers, on by default).
enum class QueryTriggerInteraction : uint8_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

// What a query that writes its hits into a caller's span found: how many it
// wrote, and whether there were more than the span could hold (it keeps the
// first ones).
struct HitCount {
  int count = 0;
  bool truncated = false;
};

// How AddForce reads its vector: a force (N, integrated over the next step),
// an acceleration (m/s², mass ignored), an impulse (N·s, applied at once) or
// a velocity change (m/s, applied at once, mass ignored).
enum class ForceMode : uint8_t { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Axes a body may not move along or turn about (world axes); values combine
// as bits.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

// Which sides of the character capsule touched something during its last move.
enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

template <class E>
concept PhysicsBitEnum =
    std::is_same_v<E, RigidbodyConstraints> || std::is_same_v<E, CollisionFlags>;

template <PhysicsBitEnum E>
constexpr E operator|(E a, E b) {
  return static_cast<E>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
template <PhysicsBitEnum E>
constexpr E operator&(E a, E b) {
  return static_cast<E>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
template <PhysicsBitEnum E>
constexpr E& operator|=(E& a, E b) {
  return a = a | b;
}
// Whether any of `bits` is set in `value`.
template <PhysicsBitEnum E>
constexpr bool HasAny(E value, E bits) {
  return (static_cast<uint32_t>(value) & static_cast<uint32_t>(bits)) != 0;
}

}  // namespace engine
