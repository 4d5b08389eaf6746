#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"

namespace engine {

// The shapes the world is built of. There are no artist models: buildings,
// props and characters are put together from these in scene data.
//   Cube      1 x 1 x 1, centred
//   Sphere    diameter 1, centred
//   Capsule   height 2, diameter 1, along y, centred
//   Cylinder  height 2, diameter 1, along y, centred
//   Plane     10 x 10 on the xz plane, facing up
//   Quad      1 x 1 on the xy plane, facing -z (towards a camera looking along +z)
//   Cone      height 1, base diameter 1, along y, centred, apex up
enum class PrimitiveType : std::uint8_t {
  Cube,
  Sphere,
  Capsule,
  Cylinder,
  Plane,
  Quad,
  Cone,
  Count
};

// Every triangle shades flat with its own plane's normal (the renderer works
// it out per pixel), which gives the clean low-poly look of the game and
// lets triangles share corners.
struct MeshVertex {
  Vector3 position;
  // The average of the directions of the faces meeting here. The outline
  // pushes its shell out along it so that corners close instead of splitting.
  Vector3 normal;
};

// An indexed triangle list. Seen from outside, each triangle's corners a, b, c
// give Cross(b - a, c - a) pointing outwards.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  Bounds bounds;  // in the mesh's own space
};

// The shared, immutable mesh of a primitive, built on first use.
const MeshData& BuiltinMesh(PrimitiveType type);

}  // namespace engine
