#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "nav_test_levels.h"

using engine::kAllAreas;
using engine::NavBuildInput;
using engine::NavMesh;
using engine::NavMeshQuery;
using engine::NavMeshSettings;
using engine::Quaternion;
using engine::Vector3;

using navtest::Standable;

TEST(NavBuild, FloorKeepsTheAgentRadiusFromItsEdges) {
  NavBuildInput in;
  navtest::Floor(in, 0, 0, 10, 10);
  auto mesh = navtest::Build(in);
  NavMeshQuery q(*mesh);
  EXPECT_TRUE(Standable(q, 5, 0, 5));
  EXPECT_TRUE(Standable(q, 1, 0, 5));
  EXPECT_FALSE(Standable(q, 0.3f, 0, 5));
  EXPECT_FALSE(Standable(q, 5, 0, 9.7f));
  auto hit = q.SamplePosition({5, 0, 5}, 0.1f, kAllAreas);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->position.y, 0, 1e-4f);
  // The mesh edge lies no nearer to the floor's edge than the radius, nor much farther.
  auto edge = q.SamplePosition({-1, 0, 5}, 3, kAllAreas);
  ASSERT_TRUE(edge);
  EXPECT_GE(edge->position.x, 0.5f);
  EXPECT_LE(edge->position.x, 0.5f + 2 * mesh->settings().cellSize);
}

TEST(NavBuild, ObstaclesCutHolesWidenedByTheRadius) {
  NavBuildInput in;
  navtest::Floor(in, 0, 0, 10, 10);
  navtest::Block(in, 4, 4, 6, 6);
  auto mesh = navtest::Build(in);
  NavMeshQuery q(*mesh);
  EXPECT_FALSE(Standable(q, 5, 0, 5));
  EXPECT_FALSE(Standable(q, 3.7f, 0, 5));  // within the radius of the block's face
  EXPECT_TRUE(Standable(q, 3.0f, 0, 5));
  EXPECT_TRUE(Standable(q, 5, 0, 2.8f));
}

TEST(NavBuild, LowObstaclesBlockAndHighOnesLetAgentsUnder) {
  NavBuildInput in;
  navtest::Floor(in, 0, 0, 20, 10);
  navtest::Block(in, 3, 3, 6, 7, 0, 0.2f);    // a low plinth: an obstacle, never walked on
  navtest::Block(in, 12, 3, 15, 7, 2.5f, 3);  // a beam above head height
  navtest::Block(in, 16, 3, 18, 7, 1.5f, 2);  // a shelf at chest height
  auto mesh = navtest::Build(in);
  NavMeshQuery q(*mesh);
  EXPECT_FALSE(Standable(q, 4.5f, 0.2f, 5));
  EXPECT_FALSE(Standable(q, 4.5f, 0, 5));
  EXPECT_TRUE(Standable(q, 13.5f, 0, 5));
  EXPECT_FALSE(Standable(q, 17, 0, 5));
}

TEST(NavBuild, SlopesWalkableUpToTheMaximum) {
  struct Case {
    float degrees;
    bool walkable;
  } cases[] = {{0, true}, {20, true}, {40, true}, {50, false}, {70, false}};
  for (const Case& c : cases) {
    NavBuildInput in;
    // A wide tilted slab, its middle at the origin: one plane rising along +x.
    in.AddWalkableBox({0, 0, 0}, {8, 0.4f, 8}, Quaternion::Euler(0, 0, c.degrees));
    auto mesh = navtest::Build(in);
    NavMeshQuery q(*mesh);
    // Height of the slab's top face above x = 1.
    Quaternion r = Quaternion::Euler(0, 0, c.degrees);
    Vector3 n = r * Vector3::up(), t = r * Vector3{0, 0.2f, 0};
    float y = t.y - n.x * (1 - t.x) / n.y;
    EXPECT_EQ(Standable(q, 1, y, 0), c.walkable) << c.degrees << " degrees";
    if (c.walkable) {
      auto hit = q.SamplePosition({1, y, 0}, 0.5f, kAllAreas);
      ASSERT_TRUE(hit);
      EXPECT_NEAR(hit->position.y, y, 0.02f) << c.degrees << " degrees";
    }
  }
}

TEST(NavBuild, RoomUnderALowCeilingIsNotWalkable) {
  NavBuildInput in;
  navtest::Floor(in, 0, 0, 20, 10);
  in.AddWalkableBox({5, 1.9f, 5}, {4, 0.2f, 4});   // 1.8 m of room below: too low
  in.AddWalkableBox({15, 2.6f, 5}, {4, 0.2f, 4});  // 2.5 m of room: enough
  auto mesh = navtest::Build(in);
  NavMeshQuery q(*mesh);
  EXPECT_FALSE(Standable(q, 5, 0, 5));
  EXPECT_TRUE(Standable(q, 15, 0, 5));
  EXPECT_TRUE(Standable(q, 15, 2.7f, 5));  // and the slab's own top
}

TEST(NavBuild, TwoFloorsJoinedByStairsAreBothOnTheMesh) {
  auto mesh = navtest::Build(navtest::TwoFloors());
  NavMeshQuery q(*mesh);
  EXPECT_TRUE(Standable(q, 15, 0, 5));
  EXPECT_TRUE(Standable(q, 15, 3, 5));
  auto upper = q.SamplePosition({15, 2.6f, 5}, 0.5f, kAllAreas);
  ASSERT_TRUE(upper);
  EXPECT_NEAR(upper->position.y, 3, 1e-3f);
  auto lower = q.SamplePosition({15, 0.4f, 5}, 0.5f, kAllAreas);
  ASSERT_TRUE(lower);
  EXPECT_NEAR(lower->position.y, 0, 1e-3f);
  // Midway up the stair, a tread at 1.6 m.
  auto stair = q.SamplePosition({3.5f + 0.3f * 7.5f, 1.6f, 2}, 0.3f, kAllAreas);
  ASSERT_TRUE(stair);
  EXPECT_NEAR(stair->position.y, 1.6f, 1e-3f);
}

TEST(NavBuild, WalkableTrianglesMakeFloorsAndObstacleTrianglesBlock) {
  NavBuildInput in;
  // A 10 m square of two triangles whose normals point up.
  Vector3 a{0, 0, 0}, b{0, 0, 10}, c{10, 0, 10}, d{10, 0, 0};
  in.walkableTriangles = {a, b, c, a, c, d};
  // A wall of two vertical triangles across x = 5 for z 0..6.
  Vector3 w0{5, 0, 0}, w1{5, 3, 0}, w2{5, 3, 6}, w3{5, 0, 6};
  in.obstacleTriangles = {w0, w1, w2, w0, w2, w3};
  auto mesh = navtest::Build(in);
  NavMeshQuery q(*mesh);
  EXPECT_TRUE(Standable(q, 2, 0, 5));
  EXPECT_FALSE(Standable(q, 5, 0, 3));
  EXPECT_TRUE(Standable(q, 5, 0, 8));
  // Upside-down triangles are no floor.
  NavBuildInput down;
  down.walkableTriangles = {a, c, b, a, d, c};
  auto none = navtest::Build(down);
  EXPECT_EQ(none->polyCount(), 0);
}

TEST(NavBuild, PolygonsAreConvexLinkedBothWaysAndShareTheirPortals) {
  auto mesh = navtest::Build(navtest::TwoFloors());
  ASSERT_GT(mesh->polyCount(), 1);
  for (int i = 0; i < mesh->polyCount(); ++i) {
    auto v = mesh->vertices(i);
    for (size_t k = 0; k < v.size(); ++k) {
      Vector3 o = v[k], p = v[(k + 1) % v.size()], r = v[(k + 2) % v.size()];
      EXPECT_GE((p.x - o.x) * (r.z - o.z) - (p.z - o.z) * (r.x - o.x), 0) << "polygon " << i;
    }
    for (const engine::NavLink& l : mesh->links(i)) {
      bool back = false;
      for (const engine::NavLink& m : mesh->links(l.to)) {
        // The neighbour's portal is the same opening walked the other way.
        back |= m.to == i && std::fabs(m.a.x - l.b.x) < 1e-4f && std::fabs(m.a.z - l.b.z) < 1e-4f &&
                std::fabs(m.b.x - l.a.x) < 1e-4f && std::fabs(m.b.z - l.a.z) < 1e-4f;
      }
      EXPECT_TRUE(back) << "link " << i << " -> " << l.to;
      EXPECT_LE(std::fabs(l.a.y - mesh->poly(l.to).HeightAt(l.a.x, l.a.z)),
                mesh->settings().maxClimb + 1e-3f);
    }
  }
}

// Tiles are built one at a time, but floor that runs on across a tile's edge is one polygon
// where the rectangles on both sides meet side to side on one plane (a street is not cut at
// every seam); polygons stay rectangles, their portals in order round them, and routes reach
// the same places as over one big tile.
TEST(NavBuild, FloorRunningAcrossTileSeamsIsOnePolygon) {
  struct Case {
    const char* name;
    NavBuildInput level;
    int mostPolygons;  // with 3.2 m tiles (a polygon per rectangle would be 21, 25 and 54)
  };
  NavBuildInput open;
  navtest::Floor(open, 0, 0, 20, 10);
  NavBuildInput pillar;  // a pillar in the middle: four rectangles round it at most
  navtest::Floor(pillar, 0, 0, 20, 10);
  navtest::Block(pillar, 9, 4, 11, 6);
  // The open floor: one polygon per row of tiles (rows of rectangles joined along x are not
  // joined again along z).
  const Case cases[] = {{"open floor", open, 3},
                        {"a pillar", pillar, 9},
                        {"two floors and a stair", navtest::TwoFloors(), 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshSettings small;
    small.tileSize = 16;
    NavMeshSettings whole;
    whole.tileSize = 256;
    auto tiled = navtest::Build(c.level, small);
    auto single = navtest::Build(c.level, whole);
    EXPECT_LE(tiled->polyCount(), c.mostPolygons);
    for (int i = 0; i < tiled->polyCount(); ++i) {
      const engine::NavPoly& p = tiled->poly(i);
      EXPECT_TRUE(p.flags & engine::NavPoly::kAxisAligned);
      // Each portal starts where the one before it ends or further on round the outline
      // (counter-clockwise from the low corner), so walls lie between portals that do not touch.
      float last = -1;
      for (const engine::NavLink& l : tiled->links(i)) {
        const float w = p.maxX - p.minX, h = p.maxZ - p.minZ;
        float at;
        if (l.a.z == p.minZ && l.b.z == p.minZ) {
          at = l.a.x - p.minX;
        } else if (l.a.x == p.maxX && l.b.x == p.maxX) {
          at = w + l.a.z - p.minZ;
        } else if (l.a.z == p.maxZ && l.b.z == p.maxZ) {
          at = w + h + p.maxX - l.a.x;
        } else {
          ASSERT_TRUE(l.a.x == p.minX && l.b.x == p.minX) << "a portal off the outline";
          at = 2 * w + h + p.maxZ - l.a.z;
        }
        EXPECT_GE(at, last - 1e-4f) << "polygon " << i;
        last = at;
      }
    }
    NavMeshQuery qt(*tiled), qs(*single);
    // Across the floor both ways, and (over two floors) up the stair; the upper end lies on
    // nothing in the one-storey levels, where both plans are invalid.
    const Vector3 ends[][2] = {
        {{1, 0, 1}, {19, 0, 9}}, {{1, 0, 9}, {19, 0, 1}}, {{1, 0, 5}, {15, 3, 5}}};
    int complete = 0;
    for (const auto& e : ends) {
      engine::NavMeshPath a, b;
      const auto sa = qt.CalculatePath(e[0], e[1], kAllAreas, a);
      EXPECT_EQ(sa, qs.CalculatePath(e[0], e[1], kAllAreas, b));
      if (sa != engine::NavMeshPathStatus::PathComplete) continue;
      ++complete;
      EXPECT_LE(engine::PathLength(a.corners), 1.05f * engine::PathLength(b.corners));
    }
    EXPECT_GE(complete, 2);
  }
}

TEST(NavBuild, RejectsUnusableSettingsAndInput) {
  NavBuildInput good;
  navtest::Floor(good, 0, 0, 10, 10);
  struct Case {
    std::string name;
    NavMeshSettings settings;
    NavBuildInput input;
    std::string expected;
  };
  NavMeshSettings zeroCell;
  zeroCell.cellSize = 0;
  NavMeshSettings nanRadius;
  nanRadius.agentRadius = NAN;
  NavBuildInput nanBox = good;
  nanBox.obstacleBoxes.push_back({{NAN, 0, 0}, {1, 1, 1}, {}});
  NavBuildInput badArea = good;
  badArea.walkableBoxes[0].area = 40;
  NavBuildInput huge;
  navtest::Floor(huge, 0, 0, 100000, 100000);
  NavBuildInput ragged = good;
  ragged.walkableTriangles = {{0, 0, 0}, {1, 0, 0}};
  Case cases[] = {
      {"zero cell", zeroCell, good, "cellSize"},
      {"nan radius", nanRadius, good, "agentRadius"},
      {"nan box", {}, nanBox, "obstacle box 0 is not finite"},
      {"bad area", {}, badArea, "area 40"},
      {"huge", {}, huge, "raise cellSize"},
      {"ragged", {}, ragged, "three corners"},
  };
  for (const Case& c : cases) {
    engine::Result<std::unique_ptr<NavMesh>> built = NavMesh::Build(c.input, c.settings);
    ASSERT_FALSE(built.ok()) << c.name;
    EXPECT_EQ(built.error().place, "navigation mesh build") << c.name;
    EXPECT_NE(built.error().message.find(c.expected), std::string::npos)
        << c.name << ": " << built.error().Text();
  }
}

TEST(NavBuild, EmptyInputGivesAnEmptyMeshThatAnswersNothing) {
  auto mesh = navtest::Build({});
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->polyCount(), 0);
  NavMeshQuery q(*mesh);
  EXPECT_FALSE(q.SamplePosition({0, 0, 0}, 10, kAllAreas));
  engine::NavMeshPath path;
  EXPECT_EQ(q.CalculatePath({0, 0, 0}, {1, 0, 1}, kAllAreas, path),
            engine::NavMeshPathStatus::PathInvalid);
}
