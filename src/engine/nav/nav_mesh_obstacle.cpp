/*
 * Enters an obstacle in its world's nav service on enable and takes it out on disable or
 * destruction; its world box is worked out afresh from the transform on each call.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/nav/nav_service.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshObstacle, "NavMeshObstacle") {
  t.Field("center", &NavMeshObstacle::center)
      .Field("size", &NavMeshObstacle::size)
      .Field("carving", &NavMeshObstacle::carving)
      .Field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold);
}

// Leaves record_, id_ and carved_ at their defaults, so a copy does not take over the original's
// registration or carving.
NavMeshObstacle::NavMeshObstacle(const NavMeshObstacle& other)
    : Component(other),
      center(other.center),
      size(other.size),
      carving(other.carving),
      carvingMoveThreshold(other.carvingMoveThreshold) {}

NavMeshObstacle::~NavMeshObstacle() {
  record_.Leave(*this);
}

NavBox NavMeshObstacle::WorldBox() const {
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  NavBox b;
  b.center = t.TransformPoint(center);
  // Half of each scaled side; fabs keeps it positive under mirroring: size 2 at scale -3 gives 3.
  b.halfExtents = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                   std::fabs(size.z * scale.z) * 0.5f};
  b.rotation = t.rotation();
  return b;
}

void NavMeshObstacle::OnEnable() {
  gameObject().world().GetService<NavService>().Add(*this);
}

void NavMeshObstacle::OnDisable() {
  record_.Leave(*this);
}

}  // namespace engine
