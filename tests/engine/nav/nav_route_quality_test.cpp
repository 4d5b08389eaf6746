#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_query.h"
#include "support/nav_shortest_route.h"
#include "support/nav_town.h"

using engine::kAllAreas;
using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::NavMeshQuery;
using engine::Vector3;

namespace {

// Random points on the mesh of a town, ground floor and upper floor.
std::vector<NavMeshHit> PointsOn(NavMeshQuery& q, const testing_support::NavTown& town,
                                 size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(0, town.width), z(0, town.depth), unit(0, 1);
  std::vector<NavMeshHit> points;
  while (points.size() < count) {
    Vector3 p{x(rng), 0, z(rng)};
    if (unit(rng) < 0.1f && town.upperX0 > 0)
      p = {town.upperX0 + unit(rng) * 30, town.upperFloor, town.upperZ0 + unit(rng) * 20};
    if (auto hit = q.SamplePosition(p, 1, kAllAreas)) points.push_back(*hit);
  }
  return points;
}

}  // namespace

// The planner searches over portals and straightens the corridor it finds; the corridor must be
// nearly the best one. Checked against the exact shortest walk over the same mesh, on a town of
// four blocks (streets, doors, furniture, cars, a stair to an upper floor).
TEST(NavRouteQuality, RoutesAreWithinFivePercentOfTheShortestWalkOnTheMesh) {
  const testing_support::NavTown town = testing_support::MakeNavTown(2, 2);
  std::unique_ptr<NavMesh> mesh = NavMesh::Build(town.input, {}).value();
  NavMeshQuery q(*mesh);
  testing_support::NavShortestRoute reference(*mesh, mesh->settings().cellSize);
  const std::vector<NavMeshHit> points = PointsOn(q, town, 600, 21);
  NavMeshPath path;
  float worst = 1;
  int compared = 0;
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    const NavMeshHit& a = points[i];
    const NavMeshHit& b = points[i + 1];
    if (q.CalculatePath(a.position, b.position, kAllAreas, path) != NavMeshPathStatus::PathComplete)
      continue;
    const float shortest = reference.Length(a.position, mesh->Resolve(a.polygon), b.position,
                                            mesh->Resolve(b.polygon));
    ASSERT_GT(shortest, -0.5f) << "the planner found a route the reference cannot";
    if (shortest < 1) continue;
    const float ours = testing_support::FlatLength(path.corners);
    // The reference bends at sample points, so it may come out a hair longer than ours.
    EXPECT_GE(ours, shortest * 0.995f)
        << a.position.x << "," << a.position.z << " -> " << b.position.x << "," << b.position.z;
    worst = std::max(worst, ours / shortest);
    ++compared;
  }
  EXPECT_GT(compared, 200);
  EXPECT_LE(worst, 1.05f);
  RecordProperty("worst_ratio", std::to_string(worst));
}
