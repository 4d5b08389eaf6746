#include "engine/anim/character_motor.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/body_motion.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterMotor, "CharacterMotor") {
  t.Field("stationaryTurnSpeed", &CharacterMotor::stationaryTurnSpeed)
      .Field("movingTurnSpeed", &CharacterMotor::movingTurnSpeed)
      .Field("moveSpeed", &CharacterMotor::moveSpeed)
      .Field("moveSpeedMultiplier", &CharacterMotor::moveSpeedMultiplier);
}

Animator* CharacterMotor::BodyAnimator() {
  if (!lookedUp_ || !animator_) {
    lookedUp_ = true;
    animator_ = gameObject().GetComponentInChildren<Animator>(true);
  }
  return animator_.get();
}

void CharacterMotor::Move(Vector3 move, bool crouch, bool jump) {
  (void)jump;
  float dt = Time::deltaTime();
  Transform& t = transform();

  // Only the part along the ground counts; longer than 1 is full speed.
  move.y = 0;
  if (move.sqrMagnitude() > 1) move = move.normalized();
  float amount = move.magnitude();

  Vector3 local = t.InverseTransformDirection(move);
  local.y = 0;
  float angle = amount > 1e-4f ? std::atan2(local.x, local.z) * 57.29577951308232f : 0.0f;
  forward_ = local.z;
  turn_ = angle / 180.0f;
  crouching_ = crouch;

  if (amount > 1e-4f && dt > 0) {
    // Turn toward the move, faster on the spot than while striding ahead.
    float share = std::clamp(forward_, 0.0f, 1.0f);
    float speed = stationaryTurnSpeed + (movingTurnSpeed - stationaryTurnSpeed) * share;
    float step = std::clamp(angle, -speed * dt, speed * dt);
    t.rotation(Quaternion::AngleAxis(step, Vector3::up()) * t.rotation());
    MoveBody(gameObject(), move * (moveSpeed * moveSpeedMultiplier * dt));
  }

  if (Animator* a = BodyAnimator()) {
    if (a->HasParameter("Forward")) a->SetFloat("Forward", forward_);
    if (a->HasParameter("Turn")) a->SetFloat("Turn", turn_);
    if (a->HasParameter("Crouch")) a->SetBool("Crouch", crouching_);
    if (a->HasParameter("OnGround")) a->SetBool("OnGround", grounded_);
  }
}

}  // namespace engine
