/*
 * Computes animation values from a direction, a turn or a time in the walk cycle. The functions
 * are independent of each other and keep no state; RotAxis alone hands a value back through
 * previousTurn, which the caller must keep between frames.
 */
#include "game/player/body_blend.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace game::body_blend {

using engine::Vector2;

namespace {

// Moves v towards 0 by step without crossing it.
float TowardsZero(float v, float step) {
  return v > 0 ? std::clamp(v - step, 0.0f, 1.0f) : std::clamp(v + step, -1.0f, 0.0f);
}

}  // namespace

Vector2 RunDown(Vector2 previous, float deltaTime) {
  float ax = std::abs(previous.x), ay = std::abs(previous.y);
  float k = 1;
  if (ax != 0 && ay != 0) {
    // For (0.8, 0.2) k is 4: x falls by 4 per second and y by 1, so both reach 0 after 0.2
    // seconds.
    k = std::max(ax, ay) / std::min(ax, ay);
    if (k > 5) k = 2;
  }
  bool xLarger = ax >= ay;
  Vector2 d;
  d.x = TowardsZero(previous.x, (xLarger ? k : 1) * deltaTime);
  d.y = TowardsZero(previous.y, (xLarger ? 1 : k) * deltaTime);
  return d;
}

Vector2 SquareBlend(Vector2 direction, float length) {
  float theta = std::atan2(std::abs(direction.y), std::abs(direction.x)) * engine::Mathf::Rad2Deg;
  float sideways = 1 - theta / 90, forward = theta / 90;
  // At 60 degrees the shares are 1/3 sideways and 2/3 forward, so wx is 0.5 and wy is clamped to
  // 1. The zero tests avoid dividing by 0 on an axis.
  float wx = forward == 0 ? 1 : std::clamp(sideways / forward, 0.0f, 1.0f);
  float wy = wx == 0 ? 1 : (sideways == 0 ? 1 : std::clamp(forward / sideways, 0.0f, 1.0f));
  Vector2 out;
  out.x = direction.x == 0 ? 0 : wx * (direction.x > 0 ? 1.0f : -1.0f) * length;
  out.y = direction.y == 0 ? 0 : wy * (direction.y > 0 ? 1.0f : -1.0f) * length;
  return out;
}

float RotAxis(float current, float turn, float& previousTurn, float deltaTime) {
  float result;
  if (turn == 0 && std::abs(current) > 0.1f) {
    result = engine::Mathf::MoveTowards(current, 0, 2 * deltaTime);
    if (std::abs(result) <= 0.1f) result = 0;
  } else {
    result = (turn + previousTurn) * 0.5f;
    previousTurn = turn;
    // A turn too gentle to show in the body is played at half pace.
    if (turn != 0 && std::abs(result) < 0.5f)
      result = (result != 0 ? result : turn) > 0 ? 0.5f : -0.5f;
  }
  return std::clamp(result, -1.0f, 1.0f);
}

float JumpLeg(float normalizedTime, float moving) {
  float phase = std::fmod(normalizedTime - 0.2f, 1.0f);
  // std::fmod keeps the sign of its first argument: time 0.1 gives -0.1, which becomes 0.9 and
  // yields -1.
  if (phase < 0) phase += 1;
  return (phase < 0.5f ? 1.0f : -1.0f) * moving;
}

}  // namespace game::body_blend
