#pragma once

#include <vector>

#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh.h"

namespace testing_support {

// The length of the shortest walk over a mesh between two points, by brute force, to check the
// planner against: Dijkstra (with the straight-line estimate) over points every `spacing` metres
// along every portal, ends included, where any two points on the outline of one polygon see
// each other (polygons are convex); then the polygons that walk passes through are pulled
// straight (the funnel), which takes out the bends the sampling put in. Where the true shortest
// walk crosses a portal between two sample points the sampled one may take a neighbouring
// corridor only if that is as short to within the sampling's bends (millimetres at 0.2 m).
// Lengths are measured on the ground plane.
class NavShortestRoute {
 public:
  NavShortestRoute(const engine::NavMesh& mesh, float spacing);

  // Length from `from` on polygon `fromPoly` to `to` on `toPoly`, or a negative value when no
  // walk joins them. `corners` (if given) receives the walk's corners.
  float Length(engine::Vector3 from, int fromPoly, engine::Vector3 to, int toPoly,
               std::vector<engine::Vector3>* corners = nullptr);

 private:
  struct Point {
    float x, z;
    int polyA, polyB;  // the two polygons the portal joins
  };
  const engine::NavMesh& mesh_;
  std::vector<Point> points_;
  std::vector<std::vector<int>> polyPoints_;  // per polygon, the points on its outline
  std::vector<float> cost_;
  std::vector<char> done_;
  std::vector<int> parent_, via_;  // per point: the point before, and the polygon walked between
};

// Length of a route's corners on the ground plane.
float FlatLength(const std::vector<engine::Vector3>& corners);

}  // namespace testing_support
