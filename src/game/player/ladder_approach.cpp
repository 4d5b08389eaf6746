/*
 * Walks a body onto a point and then turns it to the point's heading, as a state machine advanced
 * by one Step per frame until it returns true. Phase and timer live in the object, so each walk
 * needs a fresh one.
 */
#include "game/player/ladder_approach.h"

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace game {

bool LadderApproach::Step(engine::Transform& body, float deltaTime) {
  engine::Transform* point = point_.get();
  if (!point) phase_ = Phase::Done;
  if (phase_ == Phase::Move) {
    if (engine::Vector3::Distance(body.position(), point->position()) > kReach &&
        timer_ < kTimeLimit) {
      body.position(
          engine::Vector3::MoveTowards(body.position(), point->position(), kSpeed * deltaTime));
      timer_ += deltaTime;
      return false;
    }
    body.position(point->position());
    phase_ = Phase::Turn;
    timer_ = 0;
  }
  if (phase_ == Phase::Turn) {
    if (engine::Vector3::Angle(body.forward(), point->forward()) > kAlignDegrees &&
        timer_ < kTimeLimit) {
      // A 0.02 s frame allows 2 * 0.02 = 0.04 radians, about 2.3 degrees.
      float maxDegrees = kTurnSpeed * deltaTime * engine::Mathf::Rad2Deg;
      body.rotation(
          engine::Quaternion::RotateTowards(body.rotation(), point->rotation(), maxDegrees));
      timer_ += deltaTime;
      return false;
    }
    body.rotation(point->rotation());
    phase_ = Phase::Done;
  }
  return true;
}

}  // namespace game
