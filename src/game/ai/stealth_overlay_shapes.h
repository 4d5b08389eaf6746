#pragma once

#include <vector>

#include "engine/core/debug_draw.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace game {

// The shapes of the stealth overlay, as debug lines: a character's view cone
// seen from above, a noise's ring, a path. Kept apart from the component that
// draws them every frame so their geometry can be checked on its own.

// The cone's two edges from the eye out to `range` at half of `fieldOfView`
// to each side of the eye's heading, joined by an arc; from 360 degrees on, a
// full circle round the eye. Everything lies in the eye's horizontal plane.
void ViewConeLines(engine::Vector3 eye, engine::Vector3 forward, float fieldOfView, float range,
                   engine::Color color, std::vector<engine::DebugLine>& out);

// A horizontal circle of `segments` straight pieces.
void RingLines(engine::Vector3 center, float radius, engine::Color color, int segments,
               std::vector<engine::DebugLine>& out);

// Consecutive points joined; nothing for fewer than two.
void PathLines(const std::vector<engine::Vector3>& points, engine::Color color,
               std::vector<engine::DebugLine>& out);

// A noise's ring: its radius grows with the loudness, and it fades out over
// one second of game time.
constexpr float kNoiseRingSeconds = 1;
constexpr float kNoiseRingMetresPerLoudness = 5;
float NoiseRingRadius(float loudness);
float NoiseRingAlpha(float ageSeconds);

}  // namespace game
