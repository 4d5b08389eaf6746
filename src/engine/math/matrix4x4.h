#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

// A 4x4 transform acting on column vectors: p' = M * p, so in A * B, B applies
// first. Storage is column-major, m[column * 4 + row], the layout OpenGL takes
// as-is (glUniformMatrix4fv with transpose = GL_FALSE).
//
// World space is left-handed (x right, y up, z forward). The camera helpers
// produce OpenGL conventions: view space looks down -z and clip depth is -1..1.
struct Matrix4x4 {
  float m[16] = {};  // column-major; a default matrix is all zeros

  static constexpr Matrix4x4 zero() { return {}; }
  static constexpr Matrix4x4 identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
  }

  // Element at `row`, `column` (both 0..3).
  constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
  constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }

  Vector4 GetColumn(int column) const;
  Vector4 GetRow(int row) const;
  void SetColumn(int column, Vector4 v);
  void SetRow(int row, Vector4 v);
  // Translation part of an affine matrix.
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  // Translation, then rotation, then scale read right to left: scales first,
  // rotates, then moves. This is what a Transform's local matrix is.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 offset);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);

  // Object-to-world matrix of something standing at `from` and facing `to`, its up
  // as close to `up` as it can be (not a view matrix: see View).
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up = Vector3::up());
  // World-to-camera matrix of a camera at `position` with `rotation` (its forward is
  // rotation * forward); the result looks down -z as OpenGL expects.
  static Matrix4x4 View(Vector3 position, Quaternion rotation);
  // Projection of a view-space frustum. fovDeg: full vertical angle in degrees;
  // aspect: width / height; zNear, zFar: positive distances, zNear < zFar.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  // Orthographic projection of the view-space box left..right, bottom..top, at
  // distances zNear..zFar in front of the camera.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  bool operator==(const Matrix4x4& o) const;

  // Full projective transform of a point (divides by w; w == 0 leaves it undivided).
  Vector3 MultiplyPoint(Vector3 p) const;
  // Affine transform of a point (ignores the bottom row): the cheap one for TRS.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Direction: the 3x3 part only, no translation.
  Vector3 MultiplyVector(Vector3 v) const;

  Matrix4x4 transpose() const;
  float determinant() const;
  // The inverse, or the zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  bool isIdentity() const { return *this == identity(); }
};

}  // namespace engine
