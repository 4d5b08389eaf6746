#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/service.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_debug_draw.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_query.h"
#include "engine/nav/nav_path.h"
#include "engine/nav/nav_settings.h"

namespace engine {

class World;
class NavMeshAgent;
class NavMeshObstacle;
struct Scene;

// The navigation of one world: the mesh, the query that answers plans on the main thread, and
// the agents and obstacles of the scene. The mesh is built from the scene's static colliders
// when a scene has loaded (and on first use in a world made in code), dropped when it unloads;
// obstacles carve into whichever mesh is current. Agents move after the scripts' Update.
class NavService : public Service {
 public:
  static constexpr ServicePlace kPlace = ServicePlace::Navigation;
  explicit NavService(World& world);
  ~NavService() override;

  // Shape of the mesh for the next build.
  const NavMeshSettings& settings() const { return settings_; }
  void settings(const NavMeshSettings& s) { settings_ = s; }

  // Builds now from the static colliders of the world (see BuildInputFromColliders). A build
  // that fails logs its reason and leaves an empty mesh. Returns whether it succeeded.
  bool BuildFromScene();
  // Builds now from geometry given in code, in place of the colliders until the next scene
  // loads.
  bool Build(const NavBuildInput& input);
  // The mesh, built from the colliders first if there is none yet.
  NavMesh& mesh();
  NavMeshQuery& query();
  // Changes whenever the mesh is replaced or carving changes its polygons.
  uint64_t meshStamp();

  std::optional<NavMeshHit> SamplePosition(Vector3 point, float maxDistance, int areaMask);
  NavMeshPathStatus CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);

  void OnAnimate() override;
  void OnDraw() override;
  void OnSceneUnloaded() override;

  // Used by the components.
  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  void Add(NavMeshObstacle& obstacle);
  void Remove(NavMeshObstacle& obstacle);
  const std::vector<NavMeshAgent*>& agents() const { return agents_; }

  // The mesh, every agent's path, position and velocity, and the obstacles, for drawing.
  void AppendDebugDraw(NavDebugDraw& out);

 private:
  void OnSceneLoaded(Scene scene);
  void Install(std::unique_ptr<NavMesh> mesh);
  void Carve(NavMeshObstacle& o);
  void FollowObstacles();
  // How far other agents and loose obstacles push `agent` this frame.
  Vector3 Separation(size_t index) const;
  void PartOverlaps();

  World& world_;
  NavMeshSettings settings_;
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavMeshQuery> query_;
  uint32_t serial_ = 0;  // meshes installed so far
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  NavDebugDraw debug_;
  std::vector<Vector3> pushes_;  // per agent, this frame's separation
};

}  // namespace engine
