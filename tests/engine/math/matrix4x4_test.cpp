/*
 * Checks Matrix4x4 against independent references: the scale, rotate, move formula in Pose, direct
 * quaternion rotation, and points whose projected positions are known by hand. A shared set of
 * poses feeds most tests, from identity to a mirrored one, so a change there widens or narrows
 * many tests at once. Together they fix the conventions callers depend on, namely column-major
 * storage, parent * child order, and a view space that looks down -z with depth running from -1 to
 * 1.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

#include "support/expect_near.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using testing_support::ExpectNear;

namespace {

// Compares the raw storage, so a reported element i means row i % 4, column i / 4. It overloads
// the support helper of the same name, which handles vectors.
void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-4f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], eps) << "element " << i;
}

// Apply computes the transform without any matrix, which makes it the yardstick for what matrix()
// returns.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
  // What a Transform does to a local point: scale, rotate, move.
  Vector3 Apply(Vector3 p) const { return position + rotation * Vector3::Scale(scale, p); }
  Matrix4x4 matrix() const { return Matrix4x4::TRS(position, rotation, scale); }
};

// The determinant test picks the third entry by index, so add new poses at the end.
const Pose kPoses[] = {
    {{0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 1}},
    {{-4, 0.5f, 7}, Quaternion::Euler(30, -45, 10), {2, 0.5f, 3}},
    {{0, -1, 0}, Quaternion::Euler(80, 200, 10), {-1, 1, 1}},  // mirrored
};

}  // namespace

TEST(Matrix4x4, StorageIsColumnMajor) {
  Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  EXPECT_EQ(t.m[12], 1);
  EXPECT_EQ(t.m[13], 2);
  EXPECT_EQ(t.m[14], 3);
  // Indexing takes row first, then column: (0, 3) is the same element as m[12], the x of the
  // translation.
  EXPECT_EQ(t(0, 3), 1);
  EXPECT_EQ(t.GetColumn(3), (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(t.GetRow(0), (Vector4{1, 0, 0, 1}));
  EXPECT_EQ(t.transpose().GetRow(3), t.GetColumn(3));
  // A default-constructed matrix is not the identity, so code that needs one must ask for
  // identity().
  EXPECT_TRUE(Matrix4x4().isIdentity() == false);
  EXPECT_TRUE(Matrix4x4::identity().isIdentity());
}

TEST(Matrix4x4, TrsTransformsLikeATransform) {
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}};
  for (const Pose& pose : kPoses) {
    Matrix4x4 m = pose.matrix();
    for (Vector3 p : points) {
      ExpectNear(m.MultiplyPoint3x4(p), pose.Apply(p));
      ExpectNear(m.MultiplyPoint(p), pose.Apply(p));
      // Directions take scale and rotation but no translation, hence no pose.position in the
      // expected value.
      ExpectNear(m.MultiplyVector(p), pose.rotation * Vector3::Scale(pose.scale, p));
    }
    ExpectNear(m.GetPosition(), pose.position);
  }
}

TEST(Matrix4x4, ParentTimesChildComposesLikeAHierarchy) {
  Vector3 p{0.5f, 1, -2};
  for (const Pose& parent : kPoses) {
    for (const Pose& child : kPoses) {
      // The right-hand matrix acts first: a point goes from child space to parent space and then
      // to world. Swapping the factors would break any pair whose transforms do not commute.
      Matrix4x4 world = parent.matrix() * child.matrix();
      ExpectNear(world.MultiplyPoint3x4(p), parent.Apply(child.Apply(p)), 1e-3f);
    }
  }
}

TEST(Matrix4x4, RotateMatchesQuaternionRotation) {
  Vector3 v{1, 2, 3};
  for (const Pose& pose : kPoses)
    ExpectNear(Matrix4x4::Rotate(pose.rotation).MultiplyVector(v), pose.rotation * v);
}

TEST(Matrix4x4, InverseRoundTrips) {
  // Projection times view has a bottom row other than 0, 0, 0, 1, so an inverse that assumes a
  // plain scale, rotate, move matrix fails on it.
  Matrix4x4 general = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100) *
                      Matrix4x4::View({1, 2, 3}, Quaternion::Euler(10, 20, 0));
  general(3, 0) += 0.25f;  // no structure left to lean on
  std::vector<Matrix4x4> cases = {general};
  for (const Pose& pose : kPoses) cases.push_back(pose.matrix());
  for (const Matrix4x4& m : cases) {
    ExpectNear(m * m.inverse(), Matrix4x4::identity(), 1e-3f);
    ExpectNear(m.inverse() * m, Matrix4x4::identity(), 1e-3f);
    Vector3 p{3, -1, 2};
    // MultiplyPoint divides by w, which the projective case needs to bring the point back;
    // MultiplyPoint3x4 would not do here.
    ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f);
  }
}

// Flattening y loses information, so no inverse exists. The contract is an all-zero matrix, which
// callers can test for, instead of infinities from dividing by a zero determinant.
TEST(Matrix4x4, SingularMatrixInvertsToZero) {
  Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  EXPECT_EQ(flat.determinant(), 0);
  EXPECT_TRUE(flat.inverse() == Matrix4x4::zero());
  EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).determinant(), 24, 1e-5f);
  // Rotation and translation leave the determinant alone, so it is the product of the scales: 2 *
  // 0.5 * 3 = 3.
  EXPECT_NEAR(kPoses[2].matrix().determinant(), 3, 1e-4f);
}

// A camera faces +z in its own space while view space looks down -z, so z is negated after the
// inverse. Scale plays no part: the expected matrix uses one for it, even for the mirrored pose.
TEST(Matrix4x4, ViewIsTheFlippedInverseOfTheCameraPose) {
  for (const Pose& pose : kPoses) {
    Matrix4x4 view = Matrix4x4::View(pose.position, pose.rotation);
    Matrix4x4 expected = Matrix4x4::Scale({1, 1, -1}) *
                         Matrix4x4::TRS(pose.position, pose.rotation, Vector3::one()).inverse();
    ExpectNear(view, expected);
  }
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumOntoClipSpace) {
  const float zNear = 0.5f, zFar = 50;
  // A camera at (0, 0, -5), turned to face +x.
  Vector3 eye{0, 0, -5};
  Quaternion facing = Quaternion::Euler(0, 90, 0);
  Matrix4x4 viewProj = Matrix4x4::Perspective(90, 2, zNear, zFar) * Matrix4x4::View(eye, facing);
  Vector3 fwd = facing * Vector3::forward(), right = facing * Vector3::right();

  // After the divide by w, the near plane lands at depth -1 and the far plane at +1.
  ExpectNear(viewProj.MultiplyPoint(eye + fwd * zNear), {0, 0, -1});
  ExpectNear(viewProj.MultiplyPoint(eye + fwd * zFar), {0, 0, 1}, 1e-3f);
  // 90 degrees vertical: at distance d the top edge is d up; aspect 2 puts the right edge at 2d.
  Vector3 corner = viewProj.MultiplyPoint(eye + fwd * 10 + right * 20 + Vector3::up() * 10);
  EXPECT_NEAR(corner.x, 1, 1e-4f);
  EXPECT_NEAR(corner.y, 1, 1e-4f);
  // Behind the camera the clip w turns negative, which is what clipping tests.
  EXPECT_LT((viewProj * Vector4(eye - fwd, 1)).w, 0);
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoTheUnitCube) {
  // Near and far are distances ahead of the viewer, who looks down -z. So z = -1 maps to depth -1
  // and z = -11 to depth 1.
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
  ExpectNear(o.MultiplyPoint({-4, -2, -1}), {-1, -1, -1});
  ExpectNear(o.MultiplyPoint({4, 2, -11}), {1, 1, 1});
}

// The result places an object in the world and is not a view matrix: its translation is the
// starting point itself. Here forward becomes (3, 4, 0) / 5 = (0.6, 0.8, 0).
TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
  Vector3 from{1, 1, 1}, to{4, 5, 1};
  Matrix4x4 m = Matrix4x4::LookAt(from, to);
  ExpectNear(m.GetPosition(), from);
  ExpectNear(m.MultiplyVector(Vector3::forward()), (to - from).normalized());
}
