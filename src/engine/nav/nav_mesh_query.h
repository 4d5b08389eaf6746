#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/nav/funnel.h"
#include "engine/nav/nav_path.h"

namespace engine {

class NavMesh;

// What a plan into a caller's buffer produced.
struct NavPathResult {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  int cornerCount = 0;     // corners written (start and end included)
  bool truncated = false;  // the buffer was too small: only the first corners were written
  float length = 0;        // length of the whole route, metres
};

// Asks questions of one mesh: nearest points and paths. Holds the search state (a node per
// polygon, stamped with a search number so nothing is cleared between searches, a binary heap,
// corridor and portal buffers), so answering allocates nothing; the buffers are sized again only
// after the mesh's polygons change. One query object serves one thread.
class NavMeshQuery {
 public:
  explicit NavMeshQuery(NavMesh& mesh);

  NavMesh& mesh() { return *mesh_; }

  // The mesh point nearest to `point` no farther than `maxDistance`, on polygons whose area bit
  // is set in `areaMask` (kAllAreas for any); none when nothing is that close.
  std::optional<NavMeshHit> SamplePosition(Vector3 point, float maxDistance, int areaMask);

  // Plans the shortest route from `from` to `to` over polygons of the areas in `areaMask`. Both
  // ends first move to the nearest mesh point within the mesh's snap distance; if either has
  // none the plan is invalid. When the target's polygon cannot be reached the plan is partial
  // and ends at the reachable mesh point nearest to the target. `path` receives the status and
  // the straightened corners.
  NavMeshPathStatus CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);

  // The same into a caller buffer of corners.
  NavPathResult CalculatePath(Vector3 from, Vector3 to, int areaMask, std::span<Vector3> corners);

  // Walks over the mesh from `start` on polygon `startPoly` towards `end` on the ground plane,
  // going through portals into neighbouring polygons (of the areas in `areaMask`) and sliding
  // along edges that have none, so a walker climbs the stair it steps onto rather than jump to
  // whatever floor lies nearest. Returns where it got to, on its floor (polygon -1 when `start`
  // is nowhere near the mesh). A `startPoly` that does not hold `start` (from an older mesh
  // version, say) is looked up again first.
  NavMeshHit MoveAlongSurface(int startPoly, Vector3 start, Vector3 end, int areaMask);

  // Polygons the last search touched (for tests and measurements).
  int lastSearchNodeCount() const { return static_cast<int>(touched_.size()); }
  // Polygons the last search expanded, counting re-expansions.
  int lastSearchExpansions() const { return expansions_; }

 private:
  struct Node {
    float g;            // cost of the best route found to `pos`
    float h;            // estimate from `pos` to the target
    Vector3 pos;        // where the route enters this polygon, fixed when first reached
    int32_t parent;     // polygon it was entered from, or -1
    int32_t heapIndex;  // position in the open heap, or -1
    uint32_t stamp;     // search number that last touched this node
  };
  // Open list entry: the node's estimated total cost beside its polygon, so ordering the heap
  // reads only the heap.
  struct HeapEntry {
    float f;
    int32_t poly;
  };
  struct OpenHeap;

  void Sync();
  std::optional<NavMeshHit> Nearest(Vector3 point, float maxDistance, int areaMask) const;
  // Runs the search and leaves the polygon corridor in corridor_; returns the status and moves
  // `end` to the point actually reached.
  NavMeshPathStatus Search(const NavMeshHit& start, NavMeshHit& end, int areaMask);
  // A* from the start to the goal polygon; true when it got there. Leaves the search tree in
  // nodes_ and every polygon it reached in touched_.
  bool AStar(int32_t startPoly, Vector3 startPos, int32_t goalPoly, Vector3 goal, int areaMask);
  // The mesh point nearest to `goal` on a polygon of the given island.
  NavMeshHit NearestOnIsland(Vector3 goal, int island) const;
  Node& Touch(int32_t poly);
  // Plans into cornerBuffer_; returns the corner count.
  int PlanRoute(Vector3 from, Vector3 to, int areaMask, NavMeshPathStatus& status);

  NavMesh* mesh_;
  uint32_t meshVersion_ = 0;
  uint32_t stamp_ = 0;
  int expansions_ = 0;
  std::vector<Node> nodes_;
  std::vector<HeapEntry> heap_;
  std::vector<int32_t> touched_;
  std::vector<int32_t> corridor_;
  std::vector<navdetail::Portal> portals_;
  std::vector<Vector3> cornerBuffer_;
};

}  // namespace engine
