/*
 * Builds cones, rings and paths as debug lines appended to the caller's vector, which is not
 * cleared here, so several shapes can share one. ViewConeLines flattens the eye's heading, sweeps
 * it from edge to edge with Turned, and leaves a full circle to RingLines. The noise functions
 * turn loudness into a radius and age into an opacity, both clamped.
 */
#include "game/ai/stealth_overlay_shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace game {

using engine::Color;
using engine::DebugLine;
using engine::Vector3;

namespace {

// The horizontal direction `degrees` clockwise (seen from above) from `heading`.
Vector3 Turned(Vector3 heading, float degrees) {
  const float r = degrees * engine::Mathf::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  // A heading of (0, 0, 1) turned by 90 degrees becomes (1, 0, 0), to the right.
  return Vector3(heading.x * c + heading.z * s, 0, -heading.x * s + heading.z * c);
}

Vector3 Heading(Vector3 forward) {
  Vector3 flat(forward.x, 0, forward.z);
  // Looking straight up or down: any heading will do, the cone is a circle then.
  return flat.sqrMagnitude() > 1e-8f ? flat.normalized() : Vector3(0, 0, 1);
}

}  // namespace

void ViewConeLines(Vector3 eye, Vector3 forward, float fieldOfView, float range, Color color,
                   std::vector<DebugLine>& out) {
  if (range <= 0) return;
  if (fieldOfView >= 360) {
    RingLines(eye, range, color, 32, out);
    return;
  }
  const Vector3 heading = Heading(forward);
  const float half = std::max(0.0f, fieldOfView) / 2;
  // About one arc piece per 10 degrees, at least one.
  const int pieces = std::max(1, static_cast<int>(std::ceil(fieldOfView / 10)));
  Vector3 previous = eye + Turned(heading, -half) * range;
  out.push_back({eye, previous, color, true});
  for (int i = 1; i <= pieces; ++i) {
    // Computed from i, not summed, so rounding does not build up: a 90 degree field has nine
    // pieces, ending at -35, -25 and so on up to 45.
    const float a = -half + fieldOfView * static_cast<float>(i) / static_cast<float>(pieces);
    const Vector3 next = eye + Turned(heading, a) * range;
    out.push_back({previous, next, color, true});
    previous = next;
  }
  out.push_back({previous, eye, color, true});
}

void RingLines(Vector3 center, float radius, Color color, int segments,
               std::vector<DebugLine>& out) {
  // Fewer than three pieces cannot enclose an area.
  if (radius <= 0 || segments < 3) return;
  Vector3 previous = center + Vector3(radius, 0, 0);
  for (int i = 1; i <= segments; ++i) {
    const float a = 2 * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    const Vector3 next = center + Vector3(std::cos(a) * radius, 0, std::sin(a) * radius);
    out.push_back({previous, next, color, true});
    previous = next;
  }
}

void PathLines(const std::vector<Vector3>& points, Color color, std::vector<DebugLine>& out) {
  // Starting at 1 avoids size() - 1, which would wrap round for an empty path.
  for (size_t i = 1; i < points.size(); ++i) out.push_back({points[i - 1], points[i], color, true});
}

float NoiseRingRadius(float loudness) {
  // Loudness 0.5 gives 2.5 m; anything above 1 stays at 5 m.
  return std::clamp(loudness, 0.0f, 1.0f) * kNoiseRingMetresPerLoudness;
}

float NoiseRingAlpha(float ageSeconds) {
  // Reaches 0 at one second, where CollectNoise stops adding the ring.
  return std::clamp(1 - ageSeconds / kNoiseRingSeconds, 0.0f, 1.0f);
}

}  // namespace game
