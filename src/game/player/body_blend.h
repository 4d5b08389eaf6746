#pragma once

#include "engine/math/vector2.h"

namespace game {

// The arithmetic that turns the joystick into the body's animation values,
// kept apart from the component so that each rule can be checked on its own.
// x is the sideways part, y the forward part.
namespace body_blend {

// One frame of running the direction down to rest after the joystick is let
// go: the larger part moves k times as fast as the smaller, so both arrive
// together (k = |larger / smaller|, 2 when that exceeds 5, 1 when a part is 0).
// Neither part crosses 0.
engine::Vector2 RunDown(engine::Vector2 previous, float deltaTime);

// The square-shaped blend: the dominant share of `direction` (by its angle to
// the sideways axis) gets weight 1 and the other the ratio of the two shares.
// Returns ("xAxis", "yAxis") for a direction of length `length`.
engine::Vector2 SquareBlend(engine::Vector2 direction, float length);

// One frame of "rotAxis" from the look-pad value `turn` (already divided by
// frame time and screen width and clamped to -1..1). `previousTurn` is the
// last frame's value; it is updated unless the value runs down.
float RotAxis(float current, float turn, float& previousTurn, float deltaTime);

// "JumpLeg": which leg leads at this moment of the walk cycle (+1 or -1),
// scaled by `moving` (1 when the body moves, 0 when it stands).
float JumpLeg(float normalizedTime, float moving);

}  // namespace body_blend
}  // namespace game
