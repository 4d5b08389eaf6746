/*
 * Sorts static colliders into walkable boxes and obstacle boxes, the two lists of the build input
 * it fills. The scene version only gathers the physics world's colliders and passes them on, so
 * both entry points follow the same rules.
 */
#include "engine/nav/nav_collider_source.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace engine {

NavBuildInput BuildInputFromColliders(const std::vector<StaticColliderInfo>& colliders) {
  NavBuildInput in;
  for (const StaticColliderInfo& c : colliders) {
    if (c.isTrigger) continue;
    uint8_t area = 0;
    if (c.collider) {
      const NavMeshModifier* m = c.collider->gameObject().GetComponentInParent<NavMeshModifier>();
      if (m && m->enabled()) {
        if (m->ignoreFromBuild) continue;
        // Clamped so that 1 << area stays a valid mask bit: -3 becomes 0 and 40 becomes 31. Only
        // walkable boxes carry it on.
        if (m->overrideArea) area = static_cast<uint8_t>(std::clamp(m->area, 0, kMaxAreas - 1));
      }
    }
    const ShapeGeometry& g = c.shape;
    switch (g.type) {
      case ShapeType::Box:
        if (c.walkable) {
          in.walkableBoxes.push_back({{c.position, g.halfExtents, c.rotation}, area});
        } else {
          in.obstacleBoxes.push_back({c.position, g.halfExtents, c.rotation});
        }
        break;
      case ShapeType::Sphere:
        in.obstacleBoxes.push_back(
            {c.position, {g.radius, g.radius, g.radius}, Quaternion::identity()});
        break;
      case ShapeType::Capsule: {
        Vector3 half{g.radius, g.radius, g.radius};
        // Half the height includes the round ends, so it may not fall below the radius: radius 0.5
        // gives 1 for height 2, but 0.5 for height 0.4.
        const float along = std::max(g.radius, g.height * 0.5f);
        (g.axis == CapsuleAxis::X ? half.x : g.axis == CapsuleAxis::Z ? half.z : half.y) = along;
        in.obstacleBoxes.push_back({c.position, half, c.rotation});
        break;
      }
    }
  }
  return in;
}

NavBuildInput BuildInputFromScene() {
  std::vector<StaticColliderInfo> colliders(Physics::StaticColliderCount());
  // The vector is sized by the count first, then cut to the number really written.
  colliders.resize(Physics::GetStaticColliders(colliders).count);
  return BuildInputFromColliders(colliders);
}

}  // namespace engine
