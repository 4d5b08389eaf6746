/*
 * Builds transform, camera and projection matrices, multiplies and inverts them, and applies them
 * to points and directions. Most builders start from Rotate or a zero matrix and fill in the
 * remaining elements, using either raw column-major indices or the (row, column) operator. TRS is
 * the base for Translate and LookAt, and View composes an inverted camera pose with a z flip. The
 * determinant and the inverse share one set of 2x2 minors.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

Vector4 Matrix4x4::GetColumn(int c) const {
  return {m[c * 4 + 0], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int r) const {
  // A row's elements lie four floats apart: row 1 is m[1], m[5], m[9], m[13].
  return {m[r], m[4 + r], m[8 + r], m[12 + r]};
}

void Matrix4x4::SetColumn(int c, Vector4 v) {
  m[c * 4 + 0] = v.x;
  m[c * 4 + 1] = v.y;
  m[c * 4 + 2] = v.z;
  m[c * 4 + 3] = v.w;
}

void Matrix4x4::SetRow(int r, Vector4 v) {
  m[r] = v.x;
  m[4 + r] = v.y;
  m[8 + r] = v.z;
  m[12 + r] = v.w;
}

// Each column is the image of one axis. The formula assumes a unit quaternion; another length
// would mix scaling into the result. A 90 degree turn about y has y = w = 0.7071, so yy and wy are
// 1 and column 2 becomes (1, 0, 0): forward turns to the right.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 r;
  r.SetColumn(0, {1 - (yy + zz), xy + wz, xz - wy, 0});
  r.SetColumn(1, {xy - wz, 1 - (xx + zz), yz + wx, 0});
  r.SetColumn(2, {xz + wy, yz - wx, 1 - (xx + yy), 0});
  r.SetColumn(3, {0, 0, 0, 1});
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
  Matrix4x4 r = Rotate(q);
  // Scaling the rotation's columns equals Rotate(q) * Scale(s) without a full matrix product. The
  // bottom row stays 0, 0, 0, 1, which is what lets MultiplyPoint3x4 skip it.
  for (int row = 0; row < 3; ++row) {
    r.m[0 + row] *= s.x;
    r.m[4 + row] *= s.y;
    r.m[8 + row] *= s.z;
  }
  r.m[12] = p.x;
  r.m[13] = p.y;
  r.m[14] = p.z;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
  return TRS(v, Quaternion::identity(), Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  // The default matrix is all zeros, so w has to be set or points would lose their translation in
  // later products.
  r.m[15] = 1;
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::View(Vector3 position, Quaternion rotation) {
  // Inverse of the camera's rigid transform, then flip z so forward becomes -z.
  Quaternion inv = Quaternion::Inverse(rotation);
  Matrix4x4 r = Rotate(inv);
  // Undoing "rotate, then move" means moving back first, so the offset must itself be rotated by
  // the inverse.
  Vector3 t = -(inv * position);
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  // Multiplying on the left negates the whole third row, translation included. An unrotated camera
  // at z = -10 sees the world origin at z = 10 before the flip and -10 after it.
  return Scale({1, 1, -1}) * r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  // Cotangent of half the vertical angle: 90 degrees gives 1, so a point as high as it is far away
  // lands on the top edge.
  float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // These two terms map depth to -1..1 after the divide by w. With zNear 1 and zFar 3 they are -2
  // and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
  r(2, 2) = (zFar + zNear) / (zNear - zFar);
  r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Copies -z, the distance in front of the camera, into w; dividing by it creates the perspective
  // shrink.
  r(3, 2) = -1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 r = identity();
  // Each axis is scaled to a width of 2 and then shifted to centre on 0: left 0 and right 800 give
  // scale 1/400 and offset -1, so 0 maps to -1 and 800 to 1. The z scale is negative because
  // visible points have negative view z. w stays 1.
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, c);
      r(row, c) = sum;
    }
  }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
  // Exact comparison without tolerance, so isIdentity() is false after even a tiny rounding error,
  // and a matrix holding NaN does not equal itself.
  for (int i = 0; i < 16; ++i)
    if (m[i] != o.m[i]) return false;
  return true;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4(p, 1);
  if (r.w == 0) return r.xyz();
  return r.xyz() / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Same as transforming with w = 0. Scale still applies, so a unit direction may come back with
// another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r(c, row) = (*this)(row, c);
  return r;
}

namespace {

// The twelve 2x2 minors that both the determinant and the inverse are built
// from, pairing the top two rows with the bottom two (Laplace expansion).
struct Minors {
  // `s` comes from rows 0 and 1, `c` from rows 2 and 3. Index 0 to 5 stands for the column pairs
  // 01, 02, 03, 12, 13, 23, so s[i] and c[5 - i] cover complementary columns.
  float s[6], c[6];
  explicit Minors(const Matrix4x4& a) {
    s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  }
  float determinant() const {
    // For Scale({2, 3, 4}) only s[0] = 6 and c[5] = 4 are non-zero, giving 24.
    return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
  }
};

}  // namespace

float Matrix4x4::determinant() const {
  return Minors(*this).determinant();
}

Matrix4x4 Matrix4x4::inverse() const {
  const Matrix4x4& a = *this;
  Minors n(a);
  float det = n.determinant();
  // Stops before the division. No invertible matrix has an all-zero inverse, so callers can detect
  // failure by comparing with zero().
  if (det == 0 || !std::isfinite(det)) return zero();
  float k = 1.0f / det;
  const float* s = n.s;
  const float* c = n.c;
  Matrix4x4 r;
  // Transposed cofactors divided by the determinant. The first two result columns combine the top
  // rows with `c`, the last two the bottom rows with `s`; signs alternate like a chessboard. For
  // Scale({2, 3, 4}) this element is 3 * 4 / 24 = 0.5.
  r(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * k;
  r(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * k;
  r(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * k;
  r(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * k;
  r(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * k;
  r(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * k;
  r(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * k;
  r(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * k;
  r(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * k;
  r(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * k;
  r(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * k;
  r(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * k;
  r(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * k;
  r(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * k;
  r(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * k;
  r(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * k;
  return r;
}

}  // namespace engine
