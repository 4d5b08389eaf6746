/*
 * Measures a walk, or tests whether it can be made, by planning it afresh. Both questions go
 * through Plan and share one path buffer, so an answer replaces the plan of the one before.
 */
#include "game/ai/calc_nav_mesh_path_length.h"

#include "engine/core/game_object.h"

namespace game {

CalcNavMeshPathLength::CalcNavMeshPathLength(engine::NavMeshAgent* agent)
    : _agent(agent), _transform(agent ? &agent->transform() : nullptr) {}

void CalcNavMeshPathLength::Plan(engine::Vector3 targetPosition) {
  // Cleared before the agent is checked, so a missing or disabled agent does not leave the
  // previous plan behind as its answer.
  path_.Clear();
  engine::NavMeshAgent* agent = _agent.get();
  if (!agent || !agent->isActiveAndEnabled()) return;
  agent->CalculatePath(targetPosition, path_);
}

float CalcNavMeshPathLength::CalcPathLength(engine::Vector3 targetPosition) {
  Plan(targetPosition);
  engine::Transform* from = _transform.get();
  const engine::Vector3 start = from ? from->position() : engine::Vector3();
  if (path_.status != engine::NavMeshPathStatus::PathComplete)
    return engine::Vector3::Distance(start, targetPosition);
  // Legs of 3 and 4 to the corners and 1 more to the target give 8.
  float length = 0;
  engine::Vector3 previous = start;
  for (const engine::Vector3& corner : path_.corners) {
    length += engine::Vector3::Distance(previous, corner);
    previous = corner;
  }
  return length + engine::Vector3::Distance(previous, targetPosition);
}

bool CalcNavMeshPathLength::IsPathComplete(engine::Vector3 targetPosition) {
  Plan(targetPosition);
  return path_.status == engine::NavMeshPathStatus::PathComplete;
}

}  // namespace game
