#include "game/ai/ai_raycaster_sight.h"

#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"

namespace game {

using engine::Vector3;

Vector3 SightAimPoint(Vector3 playerPosition, bool crouching) {
  return playerPosition + Vector3(0, crouching ? kCrouchingAimHeight : kStandingAimHeight, 0);
}

bool InsideViewCone(Vector3 eyeForward, Vector3 direction, float fieldOfView) {
  // Angles run from 0 to 180, so a strict half-angle test would leave a
  // pursuer blind to the one point straight behind it.
  if (fieldOfView >= 360) return true;
  return Vector3::Angle(direction, eyeForward) < fieldOfView / 2;
}

SightResult TestSight(const SightQuery& q) {
  if (Vector3::Distance(q.bodyPosition, q.playerPosition) > q.detectionDistance)
    return SightResult::BeyondRange;
  Vector3 toAim = SightAimPoint(q.playerPosition, q.playerCrouching) - q.eyePosition;
  if (toAim.sqrMagnitude() == 0) return SightResult::Hidden;  // no direction to look in
  Vector3 direction = toAim.normalized();
  if (!InsideViewCone(q.eyeForward, direction, q.fieldOfView)) return SightResult::OutsideView;
  auto hit = engine::Physics::Raycast(q.eyePosition, direction, q.detectionDistance, q.layerMask,
                                      engine::QueryTriggerInteraction::Ignore);
  if (hit && q.playerBody && hit->gameObject() == q.playerBody) return SightResult::InSight;
  return SightResult::Hidden;
}

}  // namespace game
