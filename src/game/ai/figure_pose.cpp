/*
 * Turns a character's state, speed and look direction into angles for its figure. PoseFor picks a
 * fixed pose for a state, and Blend mixes two poses field by field. LimbSwing carries its phase
 * and amplitude from call to call: Step updates both and Angle reads them, so a new speed shows
 * only after the next Step. AimHead stands alone and works from a direction in the body's own
 * frame.
 */
#include "game/ai/figure_pose.h"

#include "engine/math/mathf.h"

namespace game {

using engine::Mathf;

FigurePose PoseFor(AI_State state, bool human) {
  FigurePose p;
  switch (state) {
    case AI_State::Crouch:
      p.lean = 25;
      break;
    case AI_State::Seek:
      p.lean = 6;
      p.headSweep = 55;
      break;
    case AI_State::Pursuit:
      p.lean = 18;
      p.armsForward = 35;
      p.armSwing = 1.6f;
      break;
    case AI_State::Catch:
      p.lean = 10;
      p.rightArmRaise = 80;
      p.armSwing = 0;
      break;
    case AI_State::Busy:
      p.armSwing = 0;
      if (human) {
        p.fall = 82;
        p.armsForward = -25;
        p.headPitch = -15;
      } else {
        p.lean = 35;
        p.headPitch = 40;
      }
      break;
    case AI_State::Talk:
      p.rightArmRaise = 45;
      p.gesture = 15;
      p.armSwing = 0.3f;
      p.headPitch = -5;
      break;
    // These states keep the struct's defaults: upright, with the full arm swing of 1.
    case AI_State::None:
    case AI_State::Wait:
    case AI_State::Walk:
    case AI_State::Run:
    case AI_State::DoesSomething:
      break;
  }
  return p;
}

FigurePose Blend(const FigurePose& from, const FigurePose& to, float t) {
  auto mix = [t](float a, float b) { return Mathf::Lerp(a, b, t); };
  FigurePose p;
  p.lean = mix(from.lean, to.lean);
  p.fall = mix(from.fall, to.fall);
  p.armsForward = mix(from.armsForward, to.armsForward);
  p.armSwing = mix(from.armSwing, to.armSwing);
  p.rightArmRaise = mix(from.rightArmRaise, to.rightArmRaise);
  p.gesture = mix(from.gesture, to.gesture);
  p.headPitch = mix(from.headPitch, to.headPitch);
  p.headSweep = mix(from.headSweep, to.headSweep);
  return p;
}

// A stride lengthens as the pace quickens, so the cadence grows more slowly
// than the speed: about one stride a second at a stroll, nearly two at a run.
float LimbSwing::Rate(float speed) {
  if (speed <= 0) return 0;
  // The divisor is the stride's length in metres: 1.42 at 1.4 m/s gives about 0.99 strides a
  // second, 2.38 at 4.6 m/s about 1.93.
  return speed / (2 * (0.5f + 0.15f * speed));
}

float LimbSwing::Amplitude(float speed, float maxDegrees) {
  if (speed <= 0) return 0;
  // Half of maxDegrees is reached at 1.2 m/s.
  return maxDegrees * speed / (speed + 1.2f);
}

void LimbSwing::Step(float speed, float deltaTime, float maxDegrees) {
  amplitude = Amplitude(speed, maxDegrees);
  constexpr float kTurn = 2 * Mathf::PI;
  // Adding up the phase lets the speed change without a jump in the swing.
  phase += kTurn * Rate(speed) * deltaTime;
  while (phase >= kTurn) phase -= kTurn;
}

float LimbSwing::Angle() const {
  return amplitude * Mathf::Sin(phase);
}

HeadAngles AimHead(engine::Vector3 localDirection, float yawLimit, float pitchLimit) {
  HeadAngles a;
  const float flat =
      Mathf::Sqrt(localDirection.x * localDirection.x + localDirection.z * localDirection.z);
  // A direction of almost no length has no angle, so both stay zero.
  if (flat < 1e-5f && Mathf::Abs(localDirection.y) < 1e-5f) return a;
  if (flat >= 1e-5f) {
    a.yaw = Mathf::Atan2(localDirection.x, localDirection.z) * Mathf::Rad2Deg;
    // Straight behind has no side to turn to: the head stays ahead.
    if (Mathf::Abs(a.yaw) > 179.5f) a.yaw = 0;
  }
  // Negated because up is negative pitch; straight up gives -90 before the clamp, with yaw left at
  // 0.
  a.pitch = -Mathf::Atan2(localDirection.y, flat) * Mathf::Rad2Deg;
  a.yaw = Mathf::Clamp(a.yaw, -yawLimit, yawLimit);
  a.pitch = Mathf::Clamp(a.pitch, -pitchLimit, pitchLimit);
  return a;
}

}  // namespace game
