#include "engine/render/flat_mesh.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::BuildFlatMesh;
using engine::BuiltinMesh;
using engine::FlatMesh;
using engine::MeshData;
using engine::PrimitiveType;
using engine::Vector3;

bool Same(Vector3 a, Vector3 b) {
  return (a - b).sqrMagnitude() < 1e-10f;
}

// Every triangle keeps its corners in the same turning order, and its last
// corner is its own, carrying the facet normal.
void ExpectFlat(const MeshData& in, const FlatMesh& out) {
  ASSERT_EQ(out.indices.size(), in.indices.size());
  std::set<std::uint32_t> provoking;
  for (size_t t = 0; t < in.indices.size(); t += 3) {
    Vector3 src[3], dst[3];
    for (int k = 0; k < 3; ++k) {
      src[k] = in.vertices[in.indices[t + k]].position;
      ASSERT_LT(out.indices[t + k], out.vertices.size());
      dst[k] = out.vertices[out.indices[t + k]].position;
    }
    int shift = -1;
    for (int s = 0; s < 3; ++s)
      if (Same(dst[0], src[s]) && Same(dst[1], src[(s + 1) % 3]) && Same(dst[2], src[(s + 2) % 3]))
        shift = s;
    EXPECT_GE(shift, 0) << "triangle " << t / 3 << " lost its corners or its winding";
    std::uint32_t last = out.indices[t + 2];
    EXPECT_TRUE(provoking.insert(last).second) << "corner " << last << " provokes two triangles";
    Vector3 n = Vector3::Cross(src[1] - src[0], src[2] - src[0]).normalized();
    EXPECT_TRUE(Same(out.vertices[last].faceNormal, n)) << "triangle " << t / 3;
  }
}

class FlatMeshOfBuiltins : public ::testing::TestWithParam<PrimitiveType> {};

TEST_P(FlatMeshOfBuiltins, KeepsTrianglesAndGivesEachItsOwnLastCorner) {
  const MeshData& in = BuiltinMesh(GetParam());
  FlatMesh out = BuildFlatMesh(in);
  ExpectFlat(in, out);
  // Corners are shared where they can be: far fewer than three per triangle.
  EXPECT_LT(out.vertices.size(), in.indices.size());
  // The outline's corner normals stay with their positions.
  for (const auto& v : out.vertices) {
    bool found = false;
    for (const auto& s : in.vertices)
      if (Same(s.position, v.position) && Same(s.normal, v.normal)) found = true;
    EXPECT_TRUE(found);
  }
}

INSTANTIATE_TEST_SUITE_P(Builtins, FlatMeshOfBuiltins,
                         ::testing::Values(PrimitiveType::Cube, PrimitiveType::Sphere,
                                           PrimitiveType::Capsule, PrimitiveType::Cylinder,
                                           PrimitiveType::Plane, PrimitiveType::Quad,
                                           PrimitiveType::Cone));

TEST(FlatMesh, CopiesACornerOnlyWhenATriangleHasNoFreeOne) {
  // Four triangles over the same three corners: three can take one each,
  // the fourth needs a copy.
  MeshData in;
  in.vertices = {{{0, 0, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {0, 0, -1}}};
  in.indices = {0, 1, 2, 1, 2, 0, 2, 0, 1, 0, 1, 2};
  FlatMesh out = BuildFlatMesh(in);
  ExpectFlat(in, out);
  EXPECT_EQ(out.vertices.size(), 4u);
}

}  // namespace
