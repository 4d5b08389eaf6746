#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "nav_test_levels.h"

using engine::kAllAreas;
using engine::NavBuildInput;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::NavMeshQuery;
using engine::PathLength;
using engine::Vector3;

TEST(NavPath, OpenFloorGivesAStraightLine) {
  NavBuildInput in;
  navtest::Floor(in, 0, 0, 40, 40);
  auto mesh = navtest::Build(in);
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  EXPECT_EQ(q.CalculatePath({2, 0, 3}, {37, 0, 31}, kAllAreas, path),
            NavMeshPathStatus::PathComplete);
  ASSERT_EQ(path.corners.size(), 2u);
  EXPECT_NEAR(PathLength(path.corners), Vector3::Distance({2, 0, 3}, {37, 0, 31}), 1e-3f);
}

TEST(NavPath, GoesAroundAnObstacleHuggingItsWidenedCorners) {
  NavBuildInput in;
  navtest::Floor(in, 0, 0, 20, 20);
  navtest::Block(in, 8, 5, 12, 15);
  auto mesh = navtest::Build(in);
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  Vector3 from{10, 0, 2}, to{10, 0, 18};
  ASSERT_EQ(q.CalculatePath(from, to, kAllAreas, path), NavMeshPathStatus::PathComplete);
  // Start, the rounded corners of the widened block (one or two points each), end.
  EXPECT_GE(path.corners.size(), 4u);
  EXPECT_LE(path.corners.size(), 6u);
  EXPECT_TRUE(navtest::StaysOnMesh(q, path.corners));
  // Around either side: past the block's half width (2 m) plus the radius, along its 10 m length.
  float side = 2 + 0.5f + 0.2f;
  float ideal = 2 * std::sqrt(side * side + 3 * 3) + 10;
  EXPECT_GT(PathLength(path.corners), ideal - 0.6f);
  EXPECT_LT(PathLength(path.corners), ideal + 0.6f);
}

TEST(NavPath, PassesThroughTheDoorway) {
  auto mesh = navtest::Build(navtest::TwoRooms());
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  ASSERT_EQ(q.CalculatePath({5, 0, 1.5f}, {15, 0, 8.5f}, kAllAreas, path),
            NavMeshPathStatus::PathComplete);
  EXPECT_TRUE(navtest::StaysOnMesh(q, path.corners));
  // The route crosses the wall line inside the doorway.
  bool crossed = false;
  for (size_t i = 1; i < path.corners.size(); ++i) {
    Vector3 a = path.corners[i - 1], b = path.corners[i];
    if ((a.x - 10) * (b.x - 10) <= 0 && a.x != b.x) {
      float z = a.z + (b.z - a.z) * (10 - a.x) / (b.x - a.x);
      EXPECT_GT(z, 4.2f);
      EXPECT_LT(z, 5.8f);
      crossed = true;
    }
  }
  EXPECT_TRUE(crossed);
}

TEST(NavPath, DoorwayNarrowerThanTheAgentIsClosed) {
  auto mesh = navtest::Build(navtest::TwoRooms(0.8f));
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  EXPECT_EQ(q.CalculatePath({5, 0, 5}, {15, 0, 5}, kAllAreas, path),
            NavMeshPathStatus::PathPartial);
}

TEST(NavPath, WalledInTargetGivesAPartialPathToTheNearestReachablePoint) {
  NavBuildInput in;
  navtest::Floor(in, 0, 0, 30, 20);
  // A closed box room 10..20 x 5..15 with 0.2 m walls; the target is inside.
  navtest::Block(in, 10, 5, 20, 5.2f);
  navtest::Block(in, 10, 14.8f, 20, 15);
  navtest::Block(in, 10, 5, 10.2f, 15);
  navtest::Block(in, 19.8f, 5, 20, 15);
  auto mesh = navtest::Build(in);
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  Vector3 target{15, 0, 7};
  ASSERT_EQ(q.CalculatePath({2, 0, 2}, target, kAllAreas, path), NavMeshPathStatus::PathPartial);
  ASSERT_GE(path.corners.size(), 2u);
  Vector3 end = path.corners.back();
  // The nearest reachable point is outside the south wall, just beyond the widened margin.
  EXPECT_NEAR(end.x, 15, 0.05f);
  EXPECT_LT(end.z, 5 - 0.5f + 1e-3f);
  EXPECT_GT(end.z, 5 - 0.5f - 0.45f);
  EXPECT_TRUE(navtest::StaysOnMesh(q, path.corners));
  // And from inside, the outside is partial too.
  EXPECT_EQ(q.CalculatePath(target, {2, 0, 2}, kAllAreas, path), NavMeshPathStatus::PathPartial);
}

TEST(NavPath, EndsFarFromTheMeshGiveAnInvalidPath) {
  NavBuildInput in;
  navtest::Floor(in, 0, 0, 10, 10);
  auto mesh = navtest::Build(in);
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  path.corners = {{1, 2, 3}};
  EXPECT_EQ(q.CalculatePath({5, 0, 5}, {50, 0, 5}, kAllAreas, path),
            NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_EQ(q.CalculatePath({5, 20, 5}, {6, 0, 5}, kAllAreas, path),
            NavMeshPathStatus::PathInvalid);
  // Within the snap distance the ends move onto the mesh.
  EXPECT_EQ(q.CalculatePath({5, 0, 5}, {11, 0, 5}, kAllAreas, path),
            NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(path.corners.back().x, 9.5f, 0.25f);
}

TEST(NavPath, TwoFloorsJoinedByStairs) {
  auto mesh = navtest::Build(navtest::TwoFloors());
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  Vector3 ground{1.5f, 0, 8}, upstairs{15, 3, 5};
  ASSERT_EQ(q.CalculatePath(ground, upstairs, kAllAreas, path), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(path.corners.back().y, 3, 1e-3f);
  // The route climbs the stair: it passes over the treads' strip (z 1..3) between x 3.5 and 8.
  bool onStair = false;
  for (size_t i = 1; i < path.corners.size(); ++i) {
    Vector3 a = path.corners[i - 1], b = path.corners[i];
    for (int k = 0; k <= 20; ++k) {
      Vector3 p = Vector3::Lerp(a, b, static_cast<float>(k) / 20);
      onStair |= p.x > 4.5f && p.x < 7.5f && p.z > 1 && p.z < 3;
    }
  }
  EXPECT_TRUE(onStair);
  EXPECT_GT(PathLength(path.corners), Vector3::Distance(ground, upstairs) + 1);
  // The same place one floor down is another destination.
  ASSERT_EQ(q.CalculatePath(ground, {15, 0, 5}, kAllAreas, path), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(path.corners.back().y, 0, 1e-3f);
  EXPECT_NEAR(PathLength(path.corners), Vector3::Distance(ground, {15, 0, 5}), 0.5f);
}

TEST(NavPath, AreaMaskKeepsThePlanOffExcludedFloors) {
  NavBuildInput in;
  // Three strips side by side along x; the middle one is area 3.
  in.AddWalkableBox({5, -0.25f, 5}, {10, 0.5f, 10}, {}, 0);
  in.AddWalkableBox({15, -0.25f, 5}, {10, 0.5f, 10}, {}, 3);
  in.AddWalkableBox({25, -0.25f, 5}, {10, 0.5f, 10}, {}, 0);
  auto mesh = navtest::Build(in);
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  EXPECT_EQ(q.CalculatePath({2, 0, 5}, {28, 0, 5}, kAllAreas, path),
            NavMeshPathStatus::PathComplete);
  const int noArea3 = ~(1 << 3);
  EXPECT_EQ(q.CalculatePath({2, 0, 5}, {28, 0, 5}, noArea3, path), NavMeshPathStatus::PathPartial);
  EXPECT_LE(path.corners.back().x, 10.01f);
  auto hit = q.SamplePosition({15, 0, 5}, 0.5f, noArea3);
  EXPECT_FALSE(hit);
  hit = q.SamplePosition({15, 0, 5}, 0.5f, 1 << 3);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->area, 3);
}

TEST(NavPath, CallerBufferTooSmallKeepsTheFirstCornersAndSaysSo) {
  NavBuildInput in;
  navtest::Floor(in, 0, 0, 20, 20);
  navtest::Block(in, 8, 5, 12, 15);
  auto mesh = navtest::Build(in);
  NavMeshQuery q(*mesh);
  Vector3 buffer[2];
  engine::NavPathResult r = q.CalculatePath({10, 0, 2}, {10, 0, 18}, kAllAreas, buffer);
  EXPECT_EQ(r.status, NavMeshPathStatus::PathComplete);
  EXPECT_EQ(r.cornerCount, 2);
  EXPECT_TRUE(r.truncated);
  EXPECT_GT(r.length, 16);  // the whole route's length, not the two corners'
  EXPECT_NEAR(buffer[0].z, 2, 1e-4f);
}

TEST(NavSample, FindsTheNearestMeshPointWithinTheDistance) {
  NavBuildInput in;
  navtest::Floor(in, 0, 0, 10, 10);
  navtest::Block(in, 4, 4, 6, 6);
  auto mesh = navtest::Build(in);
  NavMeshQuery q(*mesh);
  // The mesh edge by the block's west face lies at x = 3.5 (less a cell at most).
  struct Case {
    Vector3 point;
    float maxDistance;
    bool found;
  } cases[] = {
      {{2, 0, 2}, 0.5f, true},      // on the mesh
      {{2, 0.4f, 2}, 0.5f, true},   // a little above it
      {{2, 0.6f, 2}, 0.5f, false},  // too high above it
      {{3.7f, 0, 5}, 0.5f, true},   // inside the margin, near its edge
      {{4.5f, 0, 5}, 0.5f, false},  // inside the block, more than 0.5 m in
      {{4.5f, 0, 5}, 1.5f, true},  {{-0.5f, 0, 5}, 0.5f, false},  // off the floor
      {{-0.5f, 0, 5}, 1.5f, true},
  };
  for (const Case& c : cases) {
    auto hit = q.SamplePosition(c.point, c.maxDistance, kAllAreas);
    EXPECT_EQ(hit.has_value(), c.found) << c.point.x << "," << c.point.y << "," << c.point.z;
    if (hit) {
      EXPECT_LE(hit->distance, c.maxDistance);
      EXPECT_NEAR(hit->distance, Vector3::Distance(hit->position, c.point), 1e-4f);
      EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
    }
  }
}

TEST(NavSurfaceWalk, CrossesPortalsAndSlidesAlongWalls) {
  auto mesh = navtest::Build(navtest::TwoRooms());
  NavMeshQuery q(*mesh);
  auto start = q.SamplePosition({5, 0, 5}, 0.1f, kAllAreas);
  ASSERT_TRUE(start);
  // Straight through the doorway into the other room.
  engine::NavMeshHit through =
      q.MoveAlongSurface(start->polygon, start->position, {15, 0, 5}, kAllAreas);
  EXPECT_NEAR(through.position.x, 15, 1e-4f);
  EXPECT_NEAR(through.position.z, 5, 1e-4f);
  // Into the wall beside the doorway: stopped at the edge of the floor, slid along it.
  engine::NavMeshHit slid =
      q.MoveAlongSurface(start->polygon, start->position, {12, 0, 2}, kAllAreas);
  EXPECT_LT(slid.position.x, 9.5f);
  EXPECT_GT(slid.position.x, 9.0f);
  EXPECT_NEAR(slid.position.z, 2, 1e-4f);
  // A reference that names no polygon is looked up again.
  engine::NavMeshHit again =
      q.MoveAlongSurface({12345, mesh->version()}, {5, 0, 5}, {6, 0, 5}, kAllAreas);
  EXPECT_NEAR(again.position.x, 6, 1e-4f);
}

TEST(NavPolyRefs, ReferencesFromAnotherVersionOrMeshAreCaught) {
  auto mesh = navtest::Build(navtest::TwoRooms());
  auto other = navtest::Build(navtest::TwoRooms());
  NavMeshQuery q(*mesh);
  auto west = q.SamplePosition({5, 0, 5}, 0.1f, kAllAreas);
  ASSERT_TRUE(west);
  const int index = mesh->Resolve(west->polygon);
  ASSERT_GE(index, 0);
  EXPECT_EQ(mesh->Resolve({}), -1);
  // The same level built again numbers its polygons alike, yet its references are its own.
  EXPECT_NE(other->version(), mesh->version());
  EXPECT_EQ(other->Resolve(west->polygon), -1);
  // Carving renumbers the polygons: the old reference no longer resolves, and a walk started
  // from it still begins where the walker stands rather than on whatever took that index.
  mesh->AddObstacle({{2, 1, 2}, {0.5f, 1, 0.5f}, {}});
  mesh->ApplyCarving();
  EXPECT_EQ(mesh->Resolve(west->polygon), -1);
  engine::NavMeshHit walked =
      q.MoveAlongSurface(west->polygon, west->position, {6, 0, 5}, kAllAreas);
  ASSERT_TRUE(walked.polygon);
  EXPECT_GE(mesh->Resolve(walked.polygon), 0);
  EXPECT_NEAR(walked.position.x, 6, 1e-4f);
}
