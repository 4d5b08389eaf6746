#pragma once

#include "engine/math/vector3.h"
#include "game/ai/ai_state.h"

namespace game {

// How a character's figure holds itself in a state, in degrees. The player
// reads these from across a room: a guard leaning into a run is after them,
// one sweeping its head is searching, one lying on its back is out for a while.
struct FigurePose {
  float lean = 0;           // the upper body forward about the hips
  float fall = 0;           // the whole figure tipped backwards about its feet
  float armsForward = 0;    // both arms raised forward (bent into a run)
  float armSwing = 1;       // the share of the walking swing the arms take
  float rightArmRaise = 0;  // the right arm alone raised forward: a reach, a gesture
  float gesture = 0;        // the to-and-fro of a talking hand
  float headPitch = 0;      // the head bowed (negative looks up)
  float headSweep = 0;      // the half-width of a searching head's sweep
};

// The pose of each state; `human` figures fall when stunned, machines sag.
FigurePose PoseFor(AI_State state, bool human);

// `from` moved the share `t` (0..1) of the way to `to`.
FigurePose Blend(const FigurePose& from, const FigurePose& to, float t);

// The to-and-fro of walking limbs. The stride's rate and the swing's size both
// grow with the speed; standing, the limbs hang still.
struct LimbSwing {
  float phase = 0;      // radians, within [0, 2 pi)
  float amplitude = 0;  // degrees

  // Strides per second (one stride is a step with each leg) at `speed` m/s.
  static float Rate(float speed);
  // The swing's half-width at `speed` m/s, approaching `maxDegrees` at a sprint.
  static float Amplitude(float speed, float maxDegrees);

  void Step(float speed, float deltaTime, float maxDegrees);
  // The left leg's angle now (the right leg and the left arm swing opposite).
  float Angle() const;
};

// Where a head turns to look along `localDirection` (in the body's own frame:
// x right, y up, z forward): yaw right and pitch down in degrees, each held
// within its limit. A target behind the body turns the head to the limit on
// its side; one straight behind keeps the head ahead.
struct HeadAngles {
  float yaw = 0;
  float pitch = 0;
};
HeadAngles AimHead(engine::Vector3 localDirection, float yawLimit, float pitchLimit);

}  // namespace game
