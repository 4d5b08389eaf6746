/*
 * Turns one movement request per call into facing, displacement and animation values. Move works
 * out the direction in the body's own space, turns the body by a limited step, then goes down one
 * of three paths by the physics found on the object. Each path settles whether the body is
 * grounded, and only then are the values handed to the Animator. Vertical speed is kept between
 * calls for the character controller path alone.
 */
#include "engine/anim/character_motor.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/body_motion.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterMotor, "CharacterMotor") {
  t.Field("stationaryTurnSpeed", &CharacterMotor::stationaryTurnSpeed)
      .Field("movingTurnSpeed", &CharacterMotor::movingTurnSpeed)
      .Field("moveSpeed", &CharacterMotor::moveSpeed)
      .Field("moveSpeedMultiplier", &CharacterMotor::moveSpeedMultiplier)
      .Field("jumpPower", &CharacterMotor::jumpPower)
      .Field("groundCheckDistance", &CharacterMotor::groundCheckDistance);
}

Animator* CharacterMotor::BodyAnimator() {
  // While the reference is empty every call looks again, so an Animator added later is still
  // found.
  if (!lookedUp_ || !animator_) {
    lookedUp_ = true;
    animator_ = gameObject().GetComponentInChildren<Animator>(true);
  }
  return animator_.get();
}

bool CharacterMotor::ProbeGround(float& groundY) const {
  // From a little above the feet, so that ground risen under them is found
  // too; the body's own colliders contain the start and are not hit.
  Vector3 feet = transform().position();
  // The minimum keeps the ray from having no length when the distance is zero. At 0.3 it starts
  // 0.3 above the feet and ends 0.3 below them.
  float lift = std::max(groundCheckDistance, 0.01f);
  const std::optional<RaycastHit> hit =
      Physics::Raycast(feet + Vector3::up() * lift, Vector3::down(), 2 * lift);
  if (!hit) return false;
  groundY = hit->point.y;
  return true;
}

void CharacterMotor::Move(Vector3 move, bool crouch, bool jump) {
  float dt = Time::deltaTime();
  Transform& t = transform();

  // Only the part along the ground counts; longer than 1 is full speed.
  move.y = 0;
  if (move.sqrMagnitude() > 1) move = move.normalized();
  float amount = move.magnitude();

  Vector3 local = t.InverseTransformDirection(move);
  local.y = 0;
  // The angle is 0 straight ahead: a local move of (1, 0, 0) gives 90 degrees, so turn 0.5 and
  // forward 0. A move too short to have a direction gives 0.
  float angle = amount > 1e-4f ? std::atan2(local.x, local.z) * 57.29577951308232f : 0.0f;
  forward_ = local.z;
  turn_ = angle / 180.0f;
  crouching_ = crouch;

  if (amount > 1e-4f && dt > 0) {
    // Turn toward the move, faster on the spot than while striding ahead.
    float share = std::clamp(forward_, 0.0f, 1.0f);
    float speed = stationaryTurnSpeed + (movingTurnSpeed - stationaryTurnSpeed) * share;
    // Limiting the step to the angle left keeps the body from turning past the move. The turning
    // speeds must not be negative, since clamp needs its low bound first.
    float step = std::clamp(angle, -speed * dt, speed * dt);
    t.rotation(Quaternion::AngleAxis(step, Vector3::up()) * t.rotation());
  }
  // This follows the requested direction, not the facing, so the body moves the right way while
  // still turning.
  Vector3 displacement = move * (moveSpeed * moveSpeedMultiplier * dt);

  float groundY = 0;
  auto* cc = GetComponent<CharacterController>();
  auto* rb = GetComponent<Rigidbody>();
  if (cc && cc->enabled()) {
    // The controller falls only as fast as the motor says: its own gravity.
    if (cc->isGrounded() && verticalSpeed_ < 0) verticalSpeed_ = -1;
    if (jump && cc->isGrounded() && !crouch) verticalSpeed_ = jumpPower;
    // Gravity acts on the jump frame too: with gravity -10 and 0.02 s, a jump of 6 becomes 5.8 and
    // lifts the body 0.116.
    verticalSpeed_ += Physics::gravity().y * dt;
    displacement.y = verticalSpeed_ * dt;
    MoveBody(gameObject(), displacement, dt);
    grounded_ = cc->isGrounded();
  } else if (rb && rb->enabled() && !rb->isKinematic) {
    grounded_ = ProbeGround(groundY);
    MoveBody(gameObject(), displacement, dt);
    if (jump && grounded_ && !crouch) {
      // Set after MoveBody, so the ground velocity it has just written is read back and kept.
      Vector3 v = rb->velocity();
      v.y = jumpPower;
      rb->velocity(v);
      grounded_ = false;
    }
  } else {
    MoveBody(gameObject(), displacement, dt);
    // Probed after the move, so the height is that of the new place; with no ground in reach the
    // body keeps its height.
    grounded_ = ProbeGround(groundY);
    if (grounded_) {
      Vector3 p = t.position();
      p.y = groundY;
      t.position(p);
    }
  }

  if (Animator* a = BodyAnimator()) {
    if (a->HasParameter("Forward")) a->SetFloat("Forward", forward_);
    if (a->HasParameter("Turn")) a->SetFloat("Turn", turn_);
    if (a->HasParameter("Crouch")) a->SetBool("Crouch", crouching_);
    if (a->HasParameter("OnGround")) a->SetBool("OnGround", grounded_);
  }
}

}  // namespace engine
