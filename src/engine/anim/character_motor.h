#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {

class Animator;

// Moves and turns a humanoid body along a direction, as the characters' AI
// asks every frame: the body turns toward the direction of the move (quickly
// on the spot, faster still while striding ahead), moves by the move vector
// times its speed and speed multiplier, keeps to the ground, and its Animator
// (on the same object or a child) is given the "Forward" and "Turn" floats,
// and the "Crouch" and "OnGround" bools when its controller has them.
//
// How the body moves depends on its physics (see MoveBody): a dynamic
// Rigidbody is given the velocity along the ground (it falls and collides in
// the physics step), a CharacterController is moved with gravity of the
// motor's own, and a body with neither is carried along and set onto the
// ground found below it within `groundCheckDistance`.
class CharacterMotor : public Component {
 public:
  // Turning speeds in degrees per second: with no forward share, and at a full
  // forward share of the move.
  float stationaryTurnSpeed = 180;
  float movingTurnSpeed = 360;
  // Metres per second for a move of length 1 at multiplier 1.
  float moveSpeed = 5;
  // The characters set it from their walk and run multipliers.
  float moveSpeedMultiplier = 1;
  // Upward speed of a jump (m/s); bodies without physics do not jump.
  float jumpPower = 6;
  // How far below the feet (the object's position) ground still counts as
  // under the body, and how far above them a ground probe starts.
  float groundCheckDistance = 0.3f;

  // `move` is a world direction on the ground whose length (at most 1 counts)
  // is the share of full speed. `crouch` is passed on to the animation as the
  // body's posture; `jump` leaves the ground if the body stands on it.
  void Move(Vector3 move, bool crouch, bool jump);

  // The values the last Move gave the animation.
  float forwardAmount() const { return forward_; }
  float turnAmount() const { return turn_; }  // -1..1: signed angle to the move over 180 degrees
  bool crouching() const { return crouching_; }
  bool isGrounded() const { return grounded_; }

 private:
  Animator* BodyAnimator();
  // The ground's height under the body, if any lies within reach.
  bool ProbeGround(float& groundY) const;

  Ref<Animator> animator_;
  bool lookedUp_ = false;
  float forward_ = 0, turn_ = 0;
  bool crouching_ = false;
  bool grounded_ = true;
  float verticalSpeed_ = 0;  // character controller bodies: the motor's own gravity
};

}  // namespace engine
