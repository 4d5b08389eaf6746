#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/nav/nav_box.h"

namespace engine {

// Area types run from 0 to 31; an area mask has bit `1 << area` set for each area a query may
// cross. kAllAreas accepts every area.
constexpr int kAllAreas = -1;
constexpr int kMaxAreas = 32;

// A walkable solid box (floor slab, stair step, ramp): solid inside, and its upper face is walkable
// where that face is no steeper than the mesh's maximum slope.
struct NavWalkableBox {
  NavBox box;
  uint8_t area = 0;  // area type of the floor on top (0..31)
};

// The static world a mesh is built from. Filled by hand in tests and benchmarks, and from the
// scene's static colliders at load (walkable ones as floors, the rest as obstacles).
struct NavBuildInput {
  std::vector<NavWalkableBox> walkableBoxes;
  // Solid boxes never walked on (walls, furniture, any static collider not marked walkable).
  std::vector<NavBox> obstacleBoxes;
  // Walkable surfaces as triangles, three corners each (terrain, floor meshes). A triangle is
  // walkable when its normal cross(b - a, c - a) points up and is no steeper than the maximum
  // slope; otherwise it only blocks.
  std::vector<Vector3> walkableTriangles;
  std::vector<uint8_t> walkableTriangleAreas;  // one area per triangle, or empty for area 0
  // Solid surfaces given as triangles that are never walked on.
  std::vector<Vector3> obstacleTriangles;

  void AddWalkableBox(Vector3 center, Vector3 size, Quaternion rotation = {}, uint8_t area = 0) {
    walkableBoxes.push_back({{center, size * 0.5f, rotation}, area});
  }
  void AddObstacleBox(Vector3 center, Vector3 size, Quaternion rotation = {}) {
    obstacleBoxes.push_back({center, size * 0.5f, rotation});
  }
};

}  // namespace engine
