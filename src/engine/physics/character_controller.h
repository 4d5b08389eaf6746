#pragma once

#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"

namespace engine {

// An upright capsule that moves only when told to: Move slides it along
// static, kinematic and dynamic colliders (it stops at loose bodies; push
// them from OnControllerColliderHit), climbs steps up to `stepOffset` and
// walkable slopes up to `slopeLimit`, and reports which sides it touched.
// Trigger volumes, rays and bodies see the capsule like any collider.
// The capsule rests `skinWidth` away from what it touches. All the fields
// may change while playing (a crouch halves the height and center, and the
// feet stay where they are). The capsule ignores rotation: it is always
// upright around TransformPoint(center).
//
// Disabled (or on an inactive object) it takes no part in collisions and
// Move does nothing.
class CharacterController : public Collider {
 public:
  float height = 2;
  float radius = 0.5f;
  Vector3 center;
  float skinWidth = 0.08f;
  float stepOffset = 0.3f;
  float slopeLimit = 45;  // degrees
  float minMoveDistance = 0.001f;
  // Off: the capsule still moves and slides, but bodies, triggers and rays
  // no longer meet it.
  bool detectCollisions = true;

  // Moves by `motion` (world units) and returns the sides touched. A NaN or
  // infinite motion is refused with one log line. Hits are reported through
  // OnControllerColliderHit on this object before Move returns.
  CollisionFlags Move(Vector3 motion);

  // Whether the last move ended on the ground.
  bool isGrounded() const { return HasAny(flags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }
  // The velocity of the last move (its displacement over the frame or step).
  Vector3 velocity() const { return velocity_; }

  LocalShape localShape() const override;

 private:
  friend struct detail::PhysicsAccess;
  CollisionFlags flags_ = CollisionFlags::None;
  Vector3 velocity_;
};

}  // namespace engine
