#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_path.h"

namespace game {

// Walkable-path questions a character asks of its own agent: how far it would
// walk to a place, and whether it can get there at all. Every question plans a
// whole path at the time it is asked (a door may have closed since the last
// one); the plan is kept in one buffer, so once warm it allocates nothing.
class CalcNavMeshPathLength {
 public:
  CalcNavMeshPathLength() = default;
  explicit CalcNavMeshPathLength(engine::NavMeshAgent* agent);

  engine::Ref<engine::NavMeshAgent> _agent;
  engine::Ref<engine::Transform> _transform;

  // Metres along the walkable path from the agent to `targetPosition` (its
  // position, the plan's corners, then the target itself); when the plan does
  // not reach the target, the straight distance instead.
  float CalcPathLength(engine::Vector3 targetPosition);
  // Whether a plan reaches `targetPosition`; a disabled agent never does.
  bool IsPathComplete(engine::Vector3 targetPosition);

  // The last plan made by either question.
  const engine::NavMeshPath& lastPath() const { return path_; }

 private:
  // Plans into the buffer; an agent that is missing or off plans nothing.
  void Plan(engine::Vector3 targetPosition);
  engine::NavMeshPath path_;
};

}  // namespace game
