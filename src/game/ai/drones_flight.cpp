// The drone's height: the probes below and ahead of it, the sink in front of
// an obstacle and the slow climb back to its cruising height.
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "game/ai/drones_controller.h"

namespace game {

using engine::Wait;

namespace {

// What the drone may fly up to and past without ducking.
bool IsPassable(const engine::Collider& collider) {
  return collider.CompareTag("Door") || collider.CompareTag("Player") ||
         collider.CompareTag("Enemy");
}

}  // namespace

void DronesController::CheckGroundStatus() {
  const engine::Vector3 at = transform().position();
  const int mask = ProbeMask();
  auto ground = engine::Physics::Raycast(at, engine::Vector3::down(), m_GroundCheckDistance, mask,
                                         engine::QueryTriggerInteraction::Ignore);
  if (ground) {
    m_GroundNormal = ground->normal;
    distToGround = ground->distance;
  } else {
    // Nothing below within reach: count as cruising, so the drone neither
    // climbs into the void nor drops.
    m_GroundNormal = engine::Vector3::up();
    distToGround = defaultHeight;
    if (!saidNoGround_) {
      saidNoGround_ = true;
      char reach[32];
      std::snprintf(reach, sizeof reach, "%g", m_GroundCheckDistance);
      engine::Debug::Log("Drone '" + gameObject().name() + "': no ground below within " + reach +
                         " m; it keeps its default height");
    }
  }

  auto ahead = engine::Physics::SphereCast(at, detectingSphereRadius, transform().forward(),
                                           m_GroundCheckDistance, mask,
                                           engine::QueryTriggerInteraction::Ignore);
  const engine::Collider* hit = ahead ? ahead->collider.get() : nullptr;
  if (hit) {
    forwardObstacleDetected = !IsPassable(*hit);
    distToObstacle = ahead->distance;
  } else {
    forwardObstacleDetected = false;
    distToObstacle = engine::Physics::kInfinity;
  }
}

void DronesController::MoveDown() {
  engine::NavMeshAgent* nav = agent.get();
  const float lowest = 2 * detectingSphereRadius;
  if (!nav || distToGround <= lowest) return;
  nav->baseOffset =
      engine::Mathf::Lerp(nav->baseOffset, lowest, engine::Time::deltaTime() * verticalVelocity);
}

engine::Routine DronesController::MoveUpCor() {
  if (aiState == AI_State::Busy) co_return;
  moveUpInProcess = true;
  co_await Wait::Seconds(kClimbDelaySeconds);
  while (distToGround < defaultHeight) {
    // Only with room overhead: never up into a ceiling or a shelf.
    const bool blocked =
        engine::Physics::SphereCast(transform().position(), detectingSphereRadius,
                                    engine::Vector3::up(), detectingSphereRadius, ProbeMask(),
                                    engine::QueryTriggerInteraction::Ignore)
            .has_value();
    engine::NavMeshAgent* nav = agent.get();
    if (!blocked && nav)
      nav->baseOffset = engine::Mathf::Lerp(nav->baseOffset, defaultHeight,
                                            engine::Time::deltaTime() * verticalVelocity);
    co_await Wait::NextFrame();
  }
  moveUpCor = {};
  moveUpInProcess = false;
}

}  // namespace game
