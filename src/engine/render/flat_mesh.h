#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

// A corner as the GPU takes it for flat shading: OpenGL hands a `flat` value
// of a triangle from its provoking (last) corner, so the lighting of a whole
// facet can be worked out once per corner instead of once per pixel.
struct FlatVertex {
  Vector3 position;
  Vector3 normal;      // the shared corner normal the outline shell is pushed along
  Vector3 faceNormal;  // unit normal of the one triangle this corner provokes
};

// An indexed triangle list in which the last corner of every triangle
// belongs to that triangle alone and carries its facet's normal. Corners are
// shared where they can be; a corner is copied only when every corner of a
// triangle already provokes another one.
struct FlatMesh {
  std::vector<FlatVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// `mesh` rearranged for flat shading: same triangles with the same winding
// (corners rotated, never swapped), positions and corner normals unchanged.
FlatMesh BuildFlatMesh(const MeshData& mesh);

}  // namespace engine
