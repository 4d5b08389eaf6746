#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

namespace engine {

// The character capsule's dimensions and limits, in world units. The capsule
// is always upright.
struct CharacterShape {
  float radius = 0.5f;
  float height = 2.0f;  // end to end, at least 2 × radius
  // The capsule keeps this clearance from what it touches (it rests this far
  // above the floor). Contacts within it count as touching.
  float skinWidth = 0.08f;
  // Obstacles up to this high are stepped onto while walking on the ground.
  float stepOffset = 0.3f;
  // Steepest walkable surface, degrees from horizontal. Steeper surfaces act
  // as walls: they block sideways moves and are not climbed by stepping.
  float slopeLimit = 45.0f;
  // Moves shorter than this are ignored (the capsule keeps its flags).
  float minMoveDistance = 0.001f;

  bool IsValid() const;
};

// One surface the capsule ran into: the query hit (collider, point, normal),
// the direction the capsule was moving in when it touched, and how far it had
// moved in that direction until then.
struct CharacterHit {
  QueryHit hit;
  Vector3 moveDirection;
  float moveLength = 0;
};

struct CharacterMove {
  Vector3 center;  // in: where the capsule is; out: where it ended
  CollisionFlags flags = CollisionFlags::None;
  std::vector<CharacterHit> hits;  // one per shape touched, in the order met
};

// Moves an upright capsule through `world` by `displacement`, sliding along
// what it meets. The move is split the way walking works: up by the step
// height (when it was grounded and moves sideways without rising), sideways
// with sliding, then down by the step height plus any fall. A step that ends
// on a surface steeper than the slope limit is taken back and the move is
// redone without stepping, so slopes are never climbed in small steps.
// Only non-trigger shapes that pass `filter` block it (its layer mask, its
// ignored actor: the capsule's own, and its accept test; triggers never). Before moving, the
// capsule is pushed out of static and kinematic shapes it overlaps (something moved into it).
//
// `wasGrounded`: whether the previous move ended on the ground.
// Returns false (and leaves `move` untouched) for a non-finite displacement or
// center or an invalid shape.
bool MoveCharacter(const PhysicsWorld& world, const QueryFilter& filter,
                   const CharacterShape& shape, Vector3 displacement, bool wasGrounded,
                   CharacterMove& move);

}  // namespace engine
