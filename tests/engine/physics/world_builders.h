/*
 * Builds shape descriptions and actors for tests that work on a PhysicsWorld directly. A shape
 * helper fills the geometry, ActorOptions gathers what differs from a plain static actor, and
 * AddActor merges the two into one description with a single shape. Small integers travel as user
 * pointers, so a test can tell from a hit or event which shape it met.
 */
#pragma once

// Small helpers that put shapes into a bare PhysicsWorld for the tests.

#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_world.h"

namespace engine::physics_test {

inline ActorShape BoxShape(Vector3 size, void* user = nullptr, int layer = 0) {
  ActorShape s;
  s.geometry.type = ShapeType::Box;
  s.geometry.halfExtents = size * 0.5f;
  s.layer = layer;
  s.user = user;
  return s;
}

inline ActorShape SphereShape(float radius, void* user = nullptr, int layer = 0) {
  ActorShape s;
  s.geometry.type = ShapeType::Sphere;
  s.geometry.radius = radius;
  s.layer = layer;
  s.user = user;
  return s;
}

struct ActorOptions {
  ActorKind kind = ActorKind::Static;
  int layer = 0;
  bool trigger = false;
  Quaternion rotation;
  float mass = 1;

  static ActorOptions Of(ActorKind kind, int layer = 0, bool trigger = false) {
    ActorOptions o;
    o.kind = kind;
    o.layer = layer;
    o.trigger = trigger;
    return o;
  }
  static ActorOptions Layer(int layer) { return Of(ActorKind::Static, layer); }
  static ActorOptions Trigger(ActorKind kind = ActorKind::Static) { return Of(kind, 0, true); }
  ActorOptions Rotated(Quaternion q) const {
    ActorOptions o = *this;
    o.rotation = q;
    return o;
  }
};

inline ActorHandle AddActor(PhysicsWorld& world, Vector3 position, ActorShape shape,
                            ActorOptions options = {}) {
  ActorDesc d;
  d.kind = options.kind;
  d.position = position;
  d.rotation = options.rotation;
  d.layer = options.layer;
  // The options' layer wins over the one given to the shape helper: a shape made for layer 3 ends
  // up on layer 0 with default options.
  shape.layer = options.layer;
  d.isTrigger = options.trigger;
  d.mass = options.mass;
  d.shapes.push_back(shape);
  return world.CreateActor(d);
}

// An opaque tag to hand to shapes as their user pointer.
inline void* Tag(int n) {
  // The number is the address itself, so it must never be dereferenced; Tag(0) is null.
  return reinterpret_cast<void*>(static_cast<intptr_t>(n));
}
inline int TagOf(void* p) {
  return static_cast<int>(reinterpret_cast<intptr_t>(p));
}

}  // namespace engine::physics_test
