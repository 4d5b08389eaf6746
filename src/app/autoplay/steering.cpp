#include "steering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/input/key.h"
#include "engine/nav/navigation.h"
#include "player_input.h"

namespace app {

namespace {

constexpr float kRad2Deg = 57.29578f;
constexpr double kReplanSeconds = 0.5;
constexpr float kCornerReached = 0.45f;  // a corner this near counts as passed
constexpr float kWalkCone = 50;          // degrees off the way at which W is still held

float WrapDegrees(float degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees < -180) degrees += 360;
  return degrees;
}

}  // namespace

float Steering::GroundDistance(engine::Vector3 a, engine::Vector3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

float Steering::Turn(PlayerInput& input, const engine::Transform& eye, engine::Vector3 point,
                     bool tilt) {
  const engine::Vector3 fwd = eye.forward(), to = point - eye.position();
  const float yaw =
      WrapDegrees(std::atan2(to.x, to.z) * kRad2Deg - std::atan2(fwd.x, fwd.z) * kRad2Deg);
  const float flatTo = std::hypot(to.x, to.z);
  const float flatFwd = std::hypot(fwd.x, fwd.z);
  const float level = -std::atan2(fwd.y, flatFwd) * kRad2Deg;
  const float pitch = tilt ? std::atan2(to.y, flatTo) * kRad2Deg + level : level;
  // Half the way each frame at two degrees a pixel, no more than a brisk flick.
  input.Look({std::clamp(yaw / 4, -8.0f, 8.0f), std::clamp(pitch / 4, -8.0f, 8.0f)});
  return std::max(std::fabs(yaw), std::fabs(pitch));
}

void Steering::Reset() {
  path_.Clear();
  sincePlan_ = 1e9;
  stuckTime_ = 0;
  sidestep_ = 0;
  sidestepCount_ = 0;
}

void Steering::Stop(PlayerInput& input) {
  for (engine::Key k : {engine::Key::W, engine::Key::A, engine::Key::D}) input.Release(k);
}

void Steering::Plan(engine::Vector3 from, engine::Vector3 goal) {
  sincePlan_ = 0;
  plannedGoal_ = goal;
  path_.Clear();
  const auto start = engine::Navigation::SamplePosition(from, 2.5f, engine::Navigation::kAllAreas);
  const auto end = engine::Navigation::SamplePosition(goal, 3.0f, engine::Navigation::kAllAreas);
  if (!start || !end) return;
  engine::Navigation::CalculatePath(start->position, end->position, engine::Navigation::kAllAreas,
                                    path_);
}

engine::Vector3 Steering::NextCorner(engine::Vector3 from, engine::Vector3 goal) const {
  if (path_.status == engine::NavMeshPathStatus::PathInvalid || path_.corners.size() < 2)
    return goal;
  for (std::size_t i = 1; i < path_.corners.size(); ++i) {
    if (GroundDistance(path_.corners[i], from) > kCornerReached) return path_.corners[i];
  }
  // At the path's end: a partial path ends short of the goal (a closed door, a target off the
  // mesh), and the rest is walked straight.
  return goal;
}

float Steering::Toward(PlayerInput& input, const engine::Transform& body,
                       const engine::Transform& eye, engine::Vector3 goal, double dt) {
  const engine::Vector3 at = body.position();
  sincePlan_ += dt;
  if (sincePlan_ >= kReplanSeconds || GroundDistance(goal, plannedGoal_) > 0.5f) Plan(at, goal);

  // Stuck against something: a step aside, alternating sides, then on.
  stuckTime_ += dt;
  if (GroundDistance(at, stuckFrom_) > 0.4f) {
    stuckFrom_ = at;
    stuckTime_ = 0;
  } else if (stuckTime_ > 2.0 && sidestep_ <= 0) {
    sidestep_ = 0.6;
    ++sidestepCount_;
    stuckTime_ = 0;
  }
  const engine::Key side = sidestepCount_ % 2 ? engine::Key::A : engine::Key::D;
  if (sidestep_ > 0) {
    sidestep_ -= dt;
    input.Hold(side);
    if (sidestep_ <= 0) input.Release(side);
  }

  const engine::Vector3 corner = NextCorner(at, goal);
  const float left = Turn(input, eye, corner + engine::Vector3(0, 1.5f, 0), false);
  const engine::Vector3 fwd = eye.forward(), to = corner - at;
  const float off = std::fabs(
      WrapDegrees(std::atan2(to.x, to.z) * kRad2Deg - std::atan2(fwd.x, fwd.z) * kRad2Deg));
  (void)left;
  if (off < kWalkCone)
    input.Hold(engine::Key::W);
  else
    input.Release(engine::Key::W);
  return GroundDistance(at, goal);
}

}  // namespace app
