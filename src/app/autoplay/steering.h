#pragma once

#include "engine/math/vector3.h"
#include "engine/nav/nav_path.h"

namespace engine {
class Transform;
}

namespace app {

class PlayerInput;

// Walks the player along the navigation mesh's path to a goal the way a player with a keyboard
// and a mouse does: the mouse turns the view toward the next corner of the path and W is held
// while the corner is roughly ahead. Where the mesh has no way through (a door's leaf, a spot
// off the mesh) it walks the rest straight at the goal, as a player would walk at a door.
class Steering {
 public:
  // One frame toward `goal`. Returns the distance left on the ground plane.
  float Toward(PlayerInput& input, const engine::Transform& body, const engine::Transform& eye,
               engine::Vector3 goal, double dt);
  void Stop(PlayerInput& input);
  void Reset();

  // One frame of the mouse turning `eye` toward `point` (tilting to it too when `tilt`, else
  // back to level). Returns the turn and tilt still to go, in degrees.
  static float Turn(PlayerInput& input, const engine::Transform& eye, engine::Vector3 point,
                    bool tilt);

  static float GroundDistance(engine::Vector3 a, engine::Vector3 b);

 private:
  void Plan(engine::Vector3 from, engine::Vector3 goal);
  engine::Vector3 NextCorner(engine::Vector3 from, engine::Vector3 goal) const;

  engine::NavMeshPath path_;
  engine::Vector3 plannedGoal_;
  double sincePlan_ = 1e9;
  engine::Vector3 stuckFrom_;
  double stuckTime_ = 0;
  double sidestep_ = 0;  // seconds left of a step aside when stuck
  int sidestepCount_ = 0;
};

}  // namespace app
