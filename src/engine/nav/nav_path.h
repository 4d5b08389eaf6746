#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector3.h"

namespace engine {

// How far a plan got.
enum class NavMeshPathStatus : uint8_t {
  PathComplete,  // reaches the target
  PathPartial,   // the target cannot be reached; ends at the reachable point nearest to it
  PathInvalid,   // no plan: an end is off the mesh, or the planner is switched off
};

// A planned path: the corners of the straightened route, start and end included.
// Keep one and reuse it: planning into it allocates only while its corner list grows beyond
// anything seen before.
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void Clear() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

// Sum of the straight distances between consecutive corners.
inline float PathLength(std::span<const Vector3> corners) {
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i)
    length += Vector3::Distance(corners[i - 1], corners[i]);
  return length;
}

// A polygon of one version of one mesh: the polygon's index and the mesh version it was made for
// (see NavMesh::Ref and NavMesh::Resolve), so a reference kept across carving or a rebuild is
// caught instead of naming whatever polygon now has that index. None is zero.
struct NavPolyTag;
using NavPolyRef = Handle<NavPolyTag>;

// A point found on the mesh.
struct NavMeshHit {
  Vector3 position;    // the point on the mesh
  Vector3 normal;      // up direction of the floor there
  float distance = 0;  // from the query point to `position`
  NavPolyRef polygon;  // the polygon it lies on; none when nothing was found
  uint8_t area = 0;    // area type of that polygon
};

}  // namespace engine
