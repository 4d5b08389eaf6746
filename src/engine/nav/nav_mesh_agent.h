#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_path.h"

namespace engine {

class NavService;

// Moves its object over the navigation mesh. SetDestination plans at once (the path is there
// on return); every frame, after the scripts' Update, the agent steers along the path's corners
// at up to `speed`, changing velocity by at most `acceleration` per second, slows to stop at
// `stoppingDistance` from the end, keeps clear of the other agents, and (with `updatePosition`)
// puts its object there, `baseOffset` above the mesh. When something else moves the object
// (a motor, a script), the agent takes up the new place on the mesh.
//
// A disabled agent plans nothing: SetDestination and CalculatePath fail, its path is empty and
// invalid, and it does not move.
class NavMeshAgent : public Component {
 public:
  NavMeshAgent() = default;
  // A copy (Instantiate) takes the fields, not the path.
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  float speed = 3.5f;          // top speed along the path, metres per second
  float acceleration = 8;      // metres per second per second, speeding up and braking
  float angularSpeed = 120;    // degrees per second the object turns (with updateRotation)
  float stoppingDistance = 0;  // stop this far from the end of the path
  bool autoBraking = true;     // slow down in time to stop at the stopping distance
  float radius = 0.5f;         // how far other agents are kept
  float height = 2;            // the agent's height, for keeping apart on stairs and floors
  float baseOffset = 0;        // height of the object above its point on the mesh
  bool updatePosition = true;  // the agent moves its object
  bool updateRotation = true;  // the agent turns its object to face where it goes
  bool isStopped = false;      // brake and stand, keeping the path
  int areaMask = kAllAreas;    // areas its paths may cross

  // Plans a path from where the agent stands to `target` and follows it. False (and no path)
  // when the agent is disabled, off the mesh, or the target is nowhere near the mesh; a target
  // that cannot be reached gives a partial path to the reachable point nearest to it.
  bool SetDestination(Vector3 target);
  // The requested destination moved onto the mesh, or where the agent stands without a path.
  Vector3 destination() const;
  void destination(Vector3 target) { SetDestination(target); }
  // Drops the path; the agent brakes to a stand.
  void ResetPath();
  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return false; }  // plans are made at once
  const NavMeshPath& path() const { return path_; }
  NavMeshPathStatus pathStatus() const { return path_.status; }
  // Length of the rest of the path from where the agent stands (0 without a path).
  float remainingDistance() const;

  // The velocity the agent wants: towards the next corner at up to `speed`, slowing to stop at
  // the stopping distance, zero without a path or when stopped.
  Vector3 desiredVelocity() const;
  Vector3 velocity() const { return velocity_; }
  void velocity(Vector3 v) { velocity_ = v; }
  // Where the agent stands on the mesh (the object is `baseOffset` above it).
  Vector3 nextPosition() const { return position_; }
  void nextPosition(Vector3 p);
  bool isOnNavMesh() const;

  // Moves the agent to the mesh point nearest `position` at once, dropping its path.
  bool Warp(Vector3 position);
  // Plans from where the agent stands to `target` without following it.
  bool CalculatePath(Vector3 target, NavMeshPath& out);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavService;
  bool Active() const;
  // Puts the agent on the mesh under `objectPosition` (its object's place); false if too far.
  bool PlaceAt(Vector3 objectPosition);
  // Before planning or moving: takes up its object's place if something else moved it, and
  // finds its place (and plans again) on a new or newly carved mesh.
  void Sync();
  // One frame's movement on the mesh; `push` is the steering away from the other agents. The
  // object follows in WriteTransform.
  void Simulate(float dt, Vector3 push);
  void WriteTransform(float dt);
  Vector3 Steering() const;

  ServiceRecord<NavService> record_;  // written by the service only
  NavMeshPath path_;
  size_t corner_ = 0;  // index of the corner being walked to
  bool hasPath_ = false;
  Vector3 requested_;    // what SetDestination was given
  Vector3 destination_;  // requested_ moved onto the mesh
  Vector3 position_;
  NavPolyRef poly_;  // the polygon it stands on
  bool onMesh_ = false;
  Vector3 velocity_;
  Vector3 written_;  // where the agent last put its object
  bool wrote_ = false;
  uint32_t meshVersion_ = 0;
};

}  // namespace engine
