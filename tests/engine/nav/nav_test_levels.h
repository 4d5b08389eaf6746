#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_query.h"

// Small levels for the navigation tests, all with the floor's top at y = 0 and the default agent
// (radius 0.5 m, height 2 m, climb 0.4 m, slope 45 degrees).
namespace navtest {

using engine::NavBuildInput;
using engine::Quaternion;
using engine::Vector3;

// A floor slab from (x0, z0) to (x1, z1) with its top at `top`.
inline void Floor(NavBuildInput& in, float x0, float z0, float x1, float z1, float top = 0) {
  in.AddWalkableBox({(x0 + x1) / 2, top - 0.25f, (z0 + z1) / 2}, {x1 - x0, 0.5f, z1 - z0});
}

// An obstacle box from (x0, z0) to (x1, z1), from `bottom` up to `top`.
inline void Block(NavBuildInput& in, float x0, float z0, float x1, float z1, float bottom = 0,
                  float top = 3) {
  in.AddObstacleBox({(x0 + x1) / 2, (bottom + top) / 2, (z0 + z1) / 2},
                    {x1 - x0, top - bottom, z1 - z0});
}

// Two 10 m x 10 m rooms side by side (x 0..10 and 10..20), parted by a wall at x = 10 with a
// doorway of `doorWidth` centred on z = 5.
inline NavBuildInput TwoRooms(float doorWidth = 1.6f) {
  NavBuildInput in;
  Floor(in, 0, 0, 20, 10);
  Block(in, 9.9f, 0, 10.1f, 5 - doorWidth / 2);
  Block(in, 9.9f, 5 + doorWidth / 2, 10.1f, 10);
  return in;
}

// A ground floor 20 m x 10 m and an upper floor over x 8..20 with its top at 3 m (0.2 m thick),
// joined by a 2 m wide stair of fifteen 0.2 m steps climbing along +x over x 3.5..8, z 1..3.
inline NavBuildInput TwoFloors() {
  NavBuildInput in;
  Floor(in, 0, 0, 20, 10);
  in.AddWalkableBox({14, 2.9f, 5}, {12, 0.2f, 10});
  for (int i = 1; i <= 15; ++i) {
    float x0 = 3.5f + 0.3f * static_cast<float>(i - 1), top = 0.2f * static_cast<float>(i);
    in.AddWalkableBox({x0 + 0.15f, top / 2, 2}, {0.3f, top, 2});
  }
  return in;
}

inline std::unique_ptr<engine::NavMesh> Build(const NavBuildInput& in,
                                              const engine::NavMeshSettings& s = {}) {
  engine::Result<std::unique_ptr<engine::NavMesh>> mesh = engine::NavMesh::Build(in, s);
  EXPECT_TRUE(mesh.ok()) << (mesh.ok() ? "" : mesh.error().Text());
  return mesh.ok() ? std::move(*mesh) : nullptr;
}

// Whether an agent could stand at (x, z) near height y: the mesh has a point right there.
inline bool Standable(engine::NavMeshQuery& q, float x, float y, float z) {
  auto hit = q.SamplePosition({x, y, z}, 0.3f, engine::kAllAreas);
  return hit && std::fabs(hit->position.x - x) < 1e-3f && std::fabs(hit->position.z - z) < 1e-3f;
}

// Every point along the route, sampled every 5 cm, lies on the mesh (within `tolerance`
// horizontally): a straightened path that cut a corner would leave it.
inline ::testing::AssertionResult StaysOnMesh(engine::NavMeshQuery& q,
                                              const std::vector<Vector3>& corners,
                                              float tolerance = 0.02f) {
  for (size_t i = 1; i < corners.size(); ++i) {
    Vector3 a = corners[i - 1], b = corners[i];
    int steps = std::max(1, static_cast<int>(Vector3::Distance(a, b) / 0.05f));
    for (int k = 0; k <= steps; ++k) {
      Vector3 p = Vector3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(steps));
      auto hit = q.SamplePosition(p, 1.0f, engine::kAllAreas);
      if (!hit) return ::testing::AssertionFailure() << "no mesh near " << p.x << "," << p.z;
      float dx = hit->position.x - p.x, dz = hit->position.z - p.z;
      if (dx * dx + dz * dz > tolerance * tolerance) {
        return ::testing::AssertionFailure()
               << "segment " << i << " leaves the mesh at " << p.x << "," << p.y << "," << p.z;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace navtest
