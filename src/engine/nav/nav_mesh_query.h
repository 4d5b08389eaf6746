#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/nav/funnel.h"
#include "engine/nav/nav_bridges.h"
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
// portal, stamped with a search number so nothing is cleared between searches, a binary heap,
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
  // whatever floor lies nearest. Returns where it got to, on its floor (no polygon when `start`
  // is nowhere near the mesh). A `startPoly` that is stale (from an older mesh version) or does
  // not hold `start` is looked up again first.
  NavMeshHit MoveAlongSurface(NavPolyRef startPoly, Vector3 start, Vector3 end, int areaMask);

  // Portals the last search touched (for tests and measurements).
  int lastSearchNodeCount() const { return static_cast<int>(touched_.size()); }
  // Portals the last search expanded, counting re-expansions.
  int lastSearchExpansions() const { return expansions_; }

 private:
  // A search node is a portal, entered from the polygon that owns it: a polygon entered through
  // different portals is reached at different points, each costed on its own, so the first way
  // into a wide street never decides where every later way enters it.
  //
  // A route's cost is its length pulled straight through the portals so far (a funnel carried
  // along: the last bend, and the rays from it past the portals' ends that bound what it sees),
  // not the zigzag through the crossing points, so a route through doors in a row is not
  // charged for the zigzag its crossing points would make.
  struct View {
    Vector3 apex;         // the route's last bend (or its start)
    float apexG;          // cost to the apex
    Vector3 left, right;  // the apex sees on between the rays to these two points
  };
  struct Node {
    float g;            // cost of the best route found to `pos`
    float h;            // estimate from `pos` to the target
    Vector3 pos;        // where the route crosses this portal, fixed when first reached
    View view;          // the funnel of that route, past this portal
    int32_t parent;     // portal crossed before this one, or -1 from the start
    int32_t owner;      // the polygon this portal leaves
    int32_t heapIndex;  // position in the open heap, or -1
    uint32_t stamp;     // search number that last touched this node
  };
  // The first entry into a polygon a search expanded: where and for how much.
  struct Entry {
    Vector3 pos;
    float g;
    uint32_t stamp;
  };
  // A point on the mesh and its polygon index, within one search.
  struct Spot {
    Vector3 position;
    float distance = 0;
    int poly = -1;
  };
  // Open list entry: the node's estimated total cost beside its index, so ordering the heap
  // reads only the heap.
  struct HeapEntry {
    float f;
    int32_t node;
  };
  struct OpenHeap;

  static float Reach(const View& v, Vector3 q, Vector3 pl, Vector3 pr, View& out);
  void Sync();
  std::optional<Spot> Nearest(Vector3 point, float maxDistance, int areaMask) const;
  NavMeshHit HitAt(const Spot& spot) const;
  // Runs the search and leaves the portals crossed in route_; returns the status and moves
  // `end` to the point actually reached.
  NavMeshPathStatus Search(const Spot& start, Spot& end, int areaMask);
  // A* from the start to the goal polygon over portals; returns the last portal of the route
  // (-1 when start and goal share a polygon), or -2 when the goal cannot be reached. Leaves the
  // search tree in nodes_ and every portal it reached in touched_.
  int32_t AStar(int32_t startPoly, Vector3 startPos, int32_t goalPoly, Vector3 goal, int areaMask);
  // Where a search that could not reach the goal ends: the reachable polygon nearest `goal`.
  // Returns the portal into it (-1 for the start polygon) and moves `end` there.
  int32_t NearestReached(int32_t startPoly, Spot& end) const;
  // The mesh point nearest to `goal` on a polygon of the given island.
  Spot NearestOnIsland(Vector3 goal, int island) const;
  Node& Touch(int32_t node);
  // Plans into cornerBuffer_; returns the corner count.
  int PlanRoute(Vector3 from, Vector3 to, int areaMask, NavMeshPathStatus& status);

  NavMesh* mesh_;
  uint32_t meshVersion_ = 0;
  uint32_t stamp_ = 0;
  int expansions_ = 0;
  std::vector<Node> nodes_;
  std::vector<HeapEntry> heap_;
  std::vector<int32_t> touched_;
  std::vector<int32_t> route_;  // the portals of the last route, in order
  std::vector<Entry> entries_;  // per polygon
  detail::NavBridges bridges_;  // of the mesh version the buffers were sized for
  std::vector<detail::Portal> portals_;
  std::vector<Vector3> cornerBuffer_;
};

}  // namespace engine
