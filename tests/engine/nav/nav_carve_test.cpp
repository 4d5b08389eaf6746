/*
 * Exercises obstacles that cut holes in a navigation mesh already built, and checks that the floor
 * comes back once they are disabled, moved or removed. Each test builds a small level, binds a
 * query to the mesh, edits obstacles through the mesh and reads the effect through the query,
 * either as a path status or as whether a point can be stood on. The query object outlives the
 * edits: changes wait on the mesh until the next question applies them. The closing tests add
 * small tiles and a long run of switches, where carving must agree across tile borders and with a
 * fresh build.
 */
#include <vector>

#include <gtest/gtest.h>

#include "nav_test_levels.h"

using engine::kAllAreas;
using engine::NavBox;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::NavMeshQuery;
using engine::NavObstacleId;
using engine::PathLength;
using engine::Vector3;

namespace {

// A door leaf filling the doorway of TwoRooms.
NavBox DoorLeaf() {
  // Centre, then half extents: z = 5 ± 0.8 covers 4.2..5.8, the whole doorway, and y = 1.25 ± 1.25
  // reaches from the floor to 2.5 m.
  return {{10, 1.25f, 5}, {0.1f, 1.25f, 0.8f}, {}};
}

// Both lie at z = 5, in line with the doorway and on opposite sides of the wall at x = 10, so a
// complete path has to pass the door.
constexpr Vector3 kWest{5, 0, 5}, kEast{15, 0, 5};

}  // namespace

TEST(NavCarve, ClosedDoorCutsTheRouteAndOpeningItRestoresIt) {
  auto mesh = navtest::Build(navtest::TwoRooms());
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  ASSERT_EQ(q.CalculatePath(kWest, kEast, kAllAreas, path), NavMeshPathStatus::PathComplete);
  const float open = PathLength(path.corners);

  NavObstacleId door = mesh->AddObstacle(DoorLeaf());
  // The very next plan sees the door.
  EXPECT_EQ(q.CalculatePath(kWest, kEast, kAllAreas, path), NavMeshPathStatus::PathPartial);
  EXPECT_LT(path.corners.back().x, 10);
  EXPECT_FALSE(navtest::Standable(q, 10, 0, 5));

  mesh->SetObstacleEnabled(door, false);
  EXPECT_EQ(q.CalculatePath(kWest, kEast, kAllAreas, path), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(PathLength(path.corners), open, 1e-3f);
  EXPECT_TRUE(navtest::StaysOnMesh(q, path.corners));

  mesh->SetObstacleEnabled(door, true);
  EXPECT_EQ(q.CalculatePath(kWest, kEast, kAllAreas, path), NavMeshPathStatus::PathPartial);
  // Removed while still enabled: removal alone must give the floor back.
  mesh->RemoveObstacle(door);
  EXPECT_EQ(q.CalculatePath(kWest, kEast, kAllAreas, path), NavMeshPathStatus::PathComplete);
}

TEST(NavCarve, ObstacleBlocksOnlyTheFloorItsBodyMeets) {
  auto mesh = navtest::Build(navtest::TwoFloors());
  NavMeshQuery q(*mesh);
  // A crate on the upper floor leaves the ground floor below it open.
  mesh->AddObstacle({{15, 3.5f, 5}, {1, 0.5f, 1}, {}});
  EXPECT_FALSE(navtest::Standable(q, 15, 3, 5));
  EXPECT_FALSE(navtest::Standable(q, 16.4f, 3, 5));  // within the agent's radius of the crate
  EXPECT_TRUE(navtest::Standable(q, 15, 0, 5));
  // The crate's face is at x = 16; the 0.5 m radius shuts the floor to about 16.5, so 17.5 is
  // clear.
  EXPECT_TRUE(navtest::Standable(q, 17.5f, 3, 5));
}

TEST(NavCarve, OverlappingObstaclesKeepTheFloorShutUntilBothAreGone) {
  auto mesh = navtest::Build(navtest::TwoRooms());
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  NavObstacleId a = mesh->AddObstacle(DoorLeaf());
  // Covers z 4.7..5.7 of the doorway. The gaps left, 0.5 m and 0.1 m, are too narrow for the
  // agent, so this box shuts the door even without the leaf.
  NavObstacleId b = mesh->AddObstacle({{10, 1, 5.2f}, {0.3f, 1, 0.5f}, {}});
  mesh->SetObstacleEnabled(a, false);
  EXPECT_EQ(q.CalculatePath(kWest, kEast, kAllAreas, path), NavMeshPathStatus::PathPartial);
  mesh->SetObstacleEnabled(b, false);
  EXPECT_EQ(q.CalculatePath(kWest, kEast, kAllAreas, path), NavMeshPathStatus::PathComplete);
}

TEST(NavCarve, MovingAnObstacleReopensWhereItWas) {
  auto mesh = navtest::Build(navtest::TwoRooms());
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  NavObstacleId door = mesh->AddObstacle(DoorLeaf());
  EXPECT_EQ(q.CalculatePath(kWest, kEast, kAllAreas, path), NavMeshPathStatus::PathPartial);
  NavBox aside = DoorLeaf();
  aside.center.z = 8;  // slid into the room, clear of the doorway
  aside.center.x = 13;
  // One call must do both halves: give back the doorway and carve the new place.
  mesh->MoveObstacle(door, aside);
  EXPECT_EQ(q.CalculatePath(kWest, kEast, kAllAreas, path), NavMeshPathStatus::PathComplete);
  EXPECT_FALSE(navtest::Standable(q, 13, 0, 8));
}

TEST(NavCarve, StaleHandlesAreIgnored) {
  auto mesh = navtest::Build(navtest::TwoRooms());
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  NavObstacleId old = mesh->AddObstacle({{3, 1, 3}, {0.5f, 1, 0.5f}, {}});
  mesh->RemoveObstacle(old);
  NavObstacleId door = mesh->AddObstacle(DoorLeaf());  // takes the freed slot
  EXPECT_FALSE(NavObstacleId{});
  EXPECT_TRUE(door);
  EXPECT_EQ(door.index, old.index);
  EXPECT_NE(door, old);
  // The old handle shares its index with the door but is not equal to it. If either call went by
  // index alone it would open the doorway, and the next path would be complete instead of partial.
  mesh->SetObstacleEnabled(old, false);
  mesh->RemoveObstacle(old);
  EXPECT_EQ(q.CalculatePath(kWest, kEast, kAllAreas, path), NavMeshPathStatus::PathPartial);
  mesh->RemoveObstacle(door);
  EXPECT_EQ(q.CalculatePath(kWest, kEast, kAllAreas, path), NavMeshPathStatus::PathComplete);
}

TEST(NavCarve, CarvingAcrossTileBordersKeepsTheMeshLinked) {
  engine::NavMeshSettings s;
  s.tileSize = 16;  // 3.2 m tiles: the doorway and the rooms span many
  auto mesh = navtest::Build(navtest::TwoRooms(), s);
  NavMeshQuery q(*mesh);
  NavMeshPath path;
  // The box is 3 m wide, 4 m once widened by the radius on each side. That is more than a 3.2 m
  // tile, so the hole must cross a tile border along both axes.
  NavObstacleId box = mesh->AddObstacle({{6, 1, 6}, {1.5f, 1, 1.5f}, {}});
  ASSERT_EQ(q.CalculatePath({1, 0, 9}, kEast, kAllAreas, path), NavMeshPathStatus::PathComplete);
  EXPECT_TRUE(navtest::StaysOnMesh(q, path.corners));
  mesh->RemoveObstacle(box);
  ASSERT_EQ(q.CalculatePath({1, 0, 9}, kEast, kAllAreas, path), NavMeshPathStatus::PathComplete);
  EXPECT_TRUE(navtest::StaysOnMesh(q, path.corners));
}

TEST(NavCarve, ManySwitchesLeaveTheSameFloorAsCarvingOnceFromScratch) {
  // Rebuilding only what each switch touches must end where carving the final set in one go
  // ends: the same floor, every polygon linked both ways.
  engine::NavMeshSettings s;
  s.tileSize = 32;
  const engine::NavBuildInput level = navtest::TwoRooms();
  auto toggled = navtest::Build(level, s);
  const NavBox boxes[] = {DoorLeaf(),
                          {{4, 1, 3}, {1.2f, 1, 0.4f}, {}},
                          {{15, 1, 6}, {0.5f, 1, 2.5f}, engine::Quaternion::Euler(0, 30, 0)},
                          {{6.3f, 1, 6.3f}, {0.8f, 1, 0.8f}, {}}};
  std::vector<NavObstacleId> ids;
  std::vector<bool> on;
  for (const NavBox& b : boxes) {
    ids.push_back(toggled->AddObstacle(b));
    on.push_back(true);
  }
  NavMeshQuery q(*toggled);
  uint32_t state = 12345;
  for (int i = 0; i < 40; ++i) {
    // Unsigned wrap-around and a fixed seed repeat the same sequence on every run. The first state
    // is 3554416254: its upper half, 54236, modulo 4 picks box 0, and bit 8 is clear, so the door
    // goes off first. Low bits are avoided because they repeat after a few steps in this kind of
    // generator.
    state = state * 1103515245u + 12345u;
    const size_t which = (state >> 16) % ids.size();
    on[which] = ((state >> 8) & 1) != 0;
    toggled->SetObstacleEnabled(ids[which], on[which]);
    // Asking only every third step lets up to three switches pile up, so batches are tested as
    // well as single changes. The last step, i = 39, also asks.
    if (i % 3 == 0) q.SamplePosition({1, 0, 1}, 1, kAllAreas);  // applies what is pending
  }
  auto once = navtest::Build(level, s);
  for (size_t i = 0; i < ids.size(); ++i) {
    if (on[i]) once->AddObstacle(boxes[i]);
  }
  NavMeshQuery r(*once);
  int differences = 0;
  // Compares 50 by 100 points of floor rather than polygons, since the two meshes need not split
  // or number the same floor alike.
  for (float z = 0.1f; z < 10; z += 0.2f) {
    for (float x = 0.1f; x < 20; x += 0.2f) {
      differences += navtest::Standable(q, x, 0, z) != navtest::Standable(r, x, 0, z);
    }
  }
  EXPECT_EQ(differences, 0);
  for (int i = 0; i < toggled->polyCount(); ++i) {
    for (const engine::NavLink& l : toggled->links(i)) {
      bool back = false;
      // A link without its counterpart would let routes through in one direction only.
      for (const engine::NavLink& m : toggled->links(l.to)) back |= m.to == i;
      EXPECT_TRUE(back) << i << " -> " << l.to;
    }
  }
  NavMeshPath a, b;
  EXPECT_EQ(q.CalculatePath(kWest, kEast, kAllAreas, a),
            r.CalculatePath(kWest, kEast, kAllAreas, b));
}
