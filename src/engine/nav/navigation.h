#pragma once

#include <optional>

#include "engine/math/vector3.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_path.h"

namespace engine {

// The navigation queries of the current world (its NavService's mesh).
struct Navigation {
  static constexpr int kAllAreas = engine::kAllAreas;

  // The mesh point nearest `point` within `maxDistance`, on areas in `areaMask`, or none.
  static std::optional<NavMeshHit> SamplePosition(Vector3 point, float maxDistance, int areaMask);
  // Plans from `from` to `to` (see NavMeshQuery::CalculatePath); returns the path's status.
  static NavMeshPathStatus CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
};

}  // namespace engine
