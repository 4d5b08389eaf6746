/*
 * Checks the geometry of the builtin meshes against a table of expected sizes: bounds, centring,
 * triangle winding and unit normals. One parameterised test runs over the table, and a separate
 * one pins how the cube shares its corners.
 */
#include "engine/render/primitive_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::BuiltinMesh;
using engine::MeshData;
using engine::PrimitiveType;
using engine::Vector3;

struct Shape {
  PrimitiveType type;
  const char* name;
  // The full extent of the bounding box, not half of it; a flat shape has 0 along its thin axis.
  Vector3 size;
  bool solid;  // closed around its centre
};

const Shape kShapes[] = {
    {PrimitiveType::Cube, "Cube", {1, 1, 1}, true},
    {PrimitiveType::Sphere, "Sphere", {1, 1, 1}, true},
    {PrimitiveType::Capsule, "Capsule", {1, 2, 1}, true},
    {PrimitiveType::Cylinder, "Cylinder", {1, 2, 1}, true},
    {PrimitiveType::Cone, "Cone", {1, 1, 1}, true},
    {PrimitiveType::Plane, "Plane", {10, 0, 10}, false},
    {PrimitiveType::Quad, "Quad", {1, 1, 0}, false},
};

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshTest, SizeCentreAndOutwardFaces) {
  const Shape& s = GetParam();
  const MeshData& m = BuiltinMesh(s.type);
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  Vector3 size = m.bounds.size();
  // Round shapes touch their bounding size only at the facets' corners.
  EXPECT_NEAR(size.x, s.size.x, 0.02f);
  EXPECT_NEAR(size.y, s.size.y, 0.02f);
  EXPECT_NEAR(size.z, s.size.z, 0.02f);
  EXPECT_NEAR(m.bounds.center.magnitude(), 0, 1e-4f);

  // A flat sheet has no inside to point away from, so its facing is fixed: up for the plane, back
  // for the quad.
  Vector3 facing = s.type == PrimitiveType::Plane ? Vector3::up() : Vector3::back();
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size());
    Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
            c = m.vertices[m.indices[i + 2]].position;
    Vector3 n = Vector3::Cross(b - a, c - a);
    ASSERT_GT(n.magnitude(), 1e-6f) << "no collapsed triangles";
    // A solid is centred on the origin, so the middle of a triangle, taken as a direction, points
    // outwards. A positive dot product with the cross product then means the corners turn the
    // right way.
    Vector3 out = s.solid ? (a + b + c) / 3.0f : facing;
    EXPECT_GT(Vector3::Dot(n, out), 0) << s.name << " triangle " << i / 3 << " faces inwards";
  }
  for (const auto& v : m.vertices) EXPECT_NEAR(v.normal.magnitude(), 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Builtin, PrimitiveMeshTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMesh, CubeCornersShareOneNormalAlongTheDiagonal) {
  const MeshData& cube = BuiltinMesh(PrimitiveType::Cube);
  EXPECT_EQ(cube.vertices.size(), 8u) << "faces share their corners";
  for (const auto& v : cube.vertices) {
    Vector3 diagonal = v.position.normalized();
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(Vector3::Dot(v.normal, diagonal), 1, 1e-4f);
  }
}

}  // namespace
