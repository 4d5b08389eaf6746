#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_box.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavService;

// A box that, while enabled, makes the mesh under it impassable (carving), widened by the agent
// radius; disabling it reopens the floor. The switch takes effect for the very next plan. The box
// follows its object (moves of less than `carvingMoveThreshold` are ignored, so a swaying
// object does not rebuild the mesh every frame).
class NavMeshObstacle : public Component {
 public:
  NavMeshObstacle() = default;
  // A copy (Instantiate) takes the fields; it carves once it is enabled.
  NavMeshObstacle(const NavMeshObstacle& other);
  ~NavMeshObstacle() override;

  Vector3 center;                     // of the box, in the object's own space
  Vector3 size{1, 1, 1};              // of the box, in the object's own space (scaled with it)
  bool carving = true;                // off: agents only keep clear of it; the mesh is untouched
  float carvingMoveThreshold = 0.1f;  // metres the box must move before the carving follows

  // The box in world space as the object stands now.
  NavBox WorldBox() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavService;
  ServiceRecord<NavService> record_;  // written by the service only
  NavObstacleId id_;                  // its carving in the current mesh
  NavBox carved_;                     // the box that carving uses
};

}  // namespace engine
