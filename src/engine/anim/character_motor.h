#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {

class Animator;

// Moves and turns a humanoid body along a direction, as the characters' AI
// asks every frame: the body turns toward the direction of the move (quickly
// on the spot, more slowly while walking ahead), moves by the move vector
// times its speed and speed multiplier, and its Animator (on the same object
// or a child) is given the "Forward" and "Turn" floats, and the "Crouch" and
// "OnGround" bools when its controller has them.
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

  // `move` is a world direction on the ground whose length (at most 1 counts)
  // is the share of full speed. `crouch` and `jump` are passed on to the
  // animation as the body's posture.
  void Move(Vector3 move, bool crouch, bool jump);

  // The values the last Move gave the animation.
  float forwardAmount() const { return forward_; }
  float turnAmount() const { return turn_; }  // -1..1: signed angle to the move over 180 degrees
  bool crouching() const { return crouching_; }
  bool isGrounded() const { return grounded_; }

 private:
  Animator* BodyAnimator();

  Ref<Animator> animator_;
  bool lookedUp_ = false;
  float forward_ = 0, turn_ = 0;
  bool crouching_ = false;
  bool grounded_ = true;
};

}  // namespace engine
