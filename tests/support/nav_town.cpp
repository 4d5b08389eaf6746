#include "support/nav_town.h"

#include <random>

namespace testing_support {

using engine::NavBuildInput;
using engine::Quaternion;

namespace {

void Floor(NavBuildInput& in, float x0, float z0, float x1, float z1, float top) {
  in.AddWalkableBox({(x0 + x1) / 2, top - 0.1f, (z0 + z1) / 2}, {x1 - x0, 0.2f, z1 - z0});
}

void Wall(NavBuildInput& in, float x0, float z0, float x1, float z1, float bottom, float top) {
  in.AddObstacleBox({(x0 + x1) / 2, (bottom + top) / 2, (z0 + z1) / 2},
                    {x1 - x0, top - bottom, z1 - z0});
}

// Walls of one storey of a building from `bottom` to `top`: doors of 2 m in the south and north
// walls (at fractions `southDoor` and `northDoor` along them) and an inner partition at mid
// length with a 2 m doorway.
void Storey(NavBuildInput& in, float x0, float z0, float bottom, float top, float southDoor,
            float northDoor, bool doors) {
  const float w = 30, d = 20, t = 0.3f;
  auto wallWithGap = [&](float z, float gapAt, bool gap) {
    float g0 = x0 + w * gapAt - 1, g1 = g0 + 2;
    if (!gap) {
      Wall(in, x0, z, x0 + w, z + t, bottom, top);
      return;
    }
    Wall(in, x0, z, g0, z + t, bottom, top);
    Wall(in, g1, z, x0 + w, z + t, bottom, top);
  };
  wallWithGap(z0, southDoor, doors);
  wallWithGap(z0 + d - t, northDoor, doors);
  Wall(in, x0, z0, x0 + t, z0 + d, bottom, top);
  Wall(in, x0 + w - t, z0, x0 + w, z0 + d, bottom, top);
  // Partition across the middle with a doorway near its south end.
  float px = x0 + w / 2 - t / 2;
  Wall(in, px, z0 + t, px + t, z0 + 4, bottom, top);
  Wall(in, px, z0 + 6, px + t, z0 + d - t, bottom, top);
}

}  // namespace

NavTown MakeNavTown(int cols, int rows) {
  NavTown town;
  NavBuildInput& in = town.input;
  town.width = 16 + static_cast<float>(cols) * 46;
  town.depth = 15 + static_cast<float>(rows) * 35;
  Floor(in, 0, 0, town.width, town.depth, 0);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const float x0 = 16 + static_cast<float>(col) * 46, z0 = 15 + static_cast<float>(row) * 35;
      const bool twoFloors = row == 1 && col == 1;
      const float top = twoFloors ? 6.4f : 3.2f;
      Storey(in, x0, z0, 0, twoFloors ? 3.0f : top, 0.3f + 0.4f * unit(rng),
             0.3f + 0.4f * unit(rng), true);
      // Furniture: tables and shelves, three per room, clear of the doors and the doorway.
      for (int k = 0; k < 6; ++k) {
        float fx = x0 + (k < 3 ? 2 : 17.5f) + unit(rng) * 9, fz = z0 + 7 + unit(rng) * 8;
        Wall(in, fx, fz, fx + 1.2f + unit(rng), fz + 0.6f + unit(rng), 0, 0.9f);
      }
      if (!twoFloors) continue;
      town.upperX0 = x0;
      town.upperZ0 = z0;
      // Upper floor: a slab with its top at 3.2 m over all but the stairwell (west end, north
      // side), walls without street doors, and the stair: 16 steps of 0.2 m along +x.
      const float sw1 = x0 + 7.8f, sz0 = z0 + 15.5f, sz1 = z0 + 19.7f;
      Floor(in, x0 + 0.3f, z0 + 0.3f, x0 + 29.7f, sz0, town.upperFloor);
      Floor(in, sw1, sz0, x0 + 29.7f, sz1, town.upperFloor);
      Storey(in, x0, z0, town.upperFloor, top, 0.5f, 0.5f, false);
      for (int i = 1; i <= 16; ++i) {
        float sx = x0 + 3 + 0.3f * static_cast<float>(i - 1),
              stepTop = 0.2f * static_cast<float>(i);
        in.AddWalkableBox({sx + 0.15f, stepTop / 2, (sz0 + sz1) / 2 + 0.5f}, {0.3f, stepTop, 2.2f});
      }
      for (int k = 0; k < 4; ++k) {
        float fx = x0 + (k < 2 ? 9 : 18) + unit(rng) * 8, fz = z0 + 7 + unit(rng) * 6;
        Wall(in, fx, fz, fx + 1.5f, fz + 0.8f, town.upperFloor, town.upperFloor + 1);
      }
    }
  }
  // Parked cars along the streets, every fourth one at an angle: 48 tries on 200 m x 120 m.
  const int cars = static_cast<int>(48 * town.width * town.depth / (200 * 120));
  for (int k = 0; k < cars; ++k) {
    float cx = 4 + unit(rng) * (town.width - 8), cz = 4 + unit(rng) * (town.depth - 8);
    bool inBuilding = false;
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < cols; ++col) {
        float x0 = 16 + static_cast<float>(col) * 46 - 3,
              z0 = 15 + static_cast<float>(row) * 35 - 3;
        inBuilding |= cx > x0 && cx < x0 + 36 && cz > z0 && cz < z0 + 26;
      }
    }
    if (inBuilding) continue;
    Quaternion rot = Quaternion::Euler(0, k % 4 == 0 ? 30.0f : (k % 2 ? 0.0f : 90.0f), 0);
    in.AddObstacleBox({cx, 0.75f, cz}, {4.5f, 1.5f, 2}, rot);
  }
  return town;
}

}  // namespace testing_support
