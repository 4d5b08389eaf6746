/*
 * Builds the built-in shapes as indexed triangle lists. Each shape function feeds triangles to a
 * MeshBuilder, which fixes their winding, merges equal corners and gathers face directions; Finish
 * then turns those directions into corner normals and computes the bounds. Round shapes all go
 * through Revolve, flat ones through Flat. BuiltinMesh builds the whole set once and hands out
 * references to it.
 */
#include "engine/render/primitive_mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Collects triangles, sharing corners at equal positions, and orients each
// one outwards by a hint direction.
class MeshBuilder {
 public:
  // `outward` is any direction on the outer side of the triangle's plane.
  void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // The cross product's length is twice the triangle's area, so this drops triangles whose
    // doubled area is under about 1e-6, before a near-zero normal could be normalised.
    if (n.sqrMagnitude() < 1e-12f) return;  // a collapsed facet at a pole
    if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
    // Computed again because swapping two corners reverses the normal's sign.
    n = Vector3::Cross(b - a, c - a).normalized();
    for (Vector3 p : {a, b, c}) {
      std::uint32_t i = Corner(p);
      mesh_.indices.push_back(i);
      AddDirection(i, n);
    }
  }
  // For closed convex solids around the origin: outwards is away from it.
  void ConvexTriangle(Vector3 a, Vector3 b, Vector3 c) { Triangle(a, b, c, (a + b + c) / 3.0f); }

  // Call it once, last: it moves the mesh out of the builder. With no triangles, the bounds
  // collapse to a point at the origin.
  MeshData Finish() {
    Vector3 lo = mesh_.vertices.empty() ? Vector3{} : mesh_.vertices[0].position, hi = lo;
    for (size_t i = 0; i < mesh_.vertices.size(); ++i) {
      Vector3 sum;
      for (Vector3 d : directions_[i]) sum += d;
      mesh_.vertices[i].normal = sum.normalized();
      lo = Vector3::Min(lo, mesh_.vertices[i].position);
      hi = Vector3::Max(hi, mesh_.vertices[i].position);
    }
    mesh_.bounds = Bounds::FromMinMax(lo, hi);
    return std::move(mesh_);
  }

 private:
  using Key = std::tuple<long, long, long>;
  static Key KeyOf(Vector3 p) {
    // Snaps to steps of 0.00001, so 0.5 becomes 50000. Rounding noise from sin and cos, such as a
    // pole radius of 4e-8 instead of 0, lands on the same key, and the first position seen is the
    // one kept.
    auto q = [](float v) { return std::lround(v * 1e5f); };
    return {q(p.x), q(p.y), q(p.z)};
  }
  std::uint32_t Corner(Vector3 p) {
    auto [it, added] =
        corners_.try_emplace(KeyOf(p), static_cast<std::uint32_t>(mesh_.vertices.size()));
    if (added) {
      mesh_.vertices.push_back({p, {}});
      directions_.emplace_back();
    }
    return it->second;
  }
  // Each face direction counts once per corner, however many triangles the
  // face is split into, so a cube's corner normal points along its diagonal.
  void AddDirection(std::uint32_t i, Vector3 n) {
    // A dot product above 0.9999 means the directions lie within about 0.8 degrees. Without this
    // check, a cube face whose two triangles both touch a corner would weigh double there.
    for (Vector3 d : directions_[i])
      if (Vector3::Dot(d, n) > 0.9999f) return;
    directions_[i].push_back(n);
  }

  MeshData mesh_;
  std::map<Key, std::uint32_t> corners_;
  std::vector<std::vector<Vector3>> directions_;
};

// A solid of revolution about y: `profile` lists (y, radius) from top to bottom.
MeshData Revolve(const std::vector<std::pair<float, float>>& profile, int slices) {
  // The profile must describe a convex solid with the origin inside, because ConvexTriangle takes
  // each triangle's centroid as its outward hint.
  MeshBuilder b;
  auto at = [&](size_t k, int j) {
    // The modulo makes the last column reuse angle 0 exactly, which closes the seam.
    float a = 2 * kPi * static_cast<float>(j % slices) / static_cast<float>(slices);
    auto [y, r] = profile[k];
    return Vector3{r * std::cos(a), y, r * std::sin(a)};
  };
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    for (int j = 0; j < slices; ++j) {
      Vector3 p00 = at(k, j), p01 = at(k, j + 1), p10 = at(k + 1, j), p11 = at(k + 1, j + 1);
      // Each band cell is split into two triangles. Where a profile point has radius 0, two of the
      // cell's corners coincide and the builder drops the collapsed triangle, leaving a fan around
      // the pole.
      b.ConvexTriangle(p00, p10, p11);
      b.ConvexTriangle(p00, p11, p01);
    }
  }
  return b.Finish();
}

MeshData Cube() {
  MeshBuilder b;
  const std::array<Vector3, 6> normals = {Vector3::right(), Vector3::left(),    Vector3::up(),
                                          Vector3::down(),  Vector3::forward(), Vector3::back()};
  for (Vector3 n : normals) {
    // Two axes spanning the face.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
    // Never zero: on the top and bottom faces, where up would be parallel to n, u is right
    // instead. For n = right, u is up and v comes out as +z.
    Vector3 v = Vector3::Cross(n, u);
    Vector3 c = n * 0.5f;
    u *= 0.5f;
    v *= 0.5f;
    Vector3 p0 = c - u - v, p1 = c + u - v, p2 = c + u + v, p3 = c - u + v;
    b.Triangle(p0, p1, p2, n);
    b.Triangle(p0, p2, p3, n);
  }
  return b.Finish();
}

MeshData Sphere() {
  constexpr int kStacks = 8;
  std::vector<std::pair<float, float>> profile;
  // Nine points from pole to pole make eight bands; with 12 slices that gives 12 triangles in each
  // pole band and 24 in each of the other six, 168 in all.
  for (int i = 0; i <= kStacks; ++i) {
    float t = kPi * static_cast<float>(i) / kStacks;
    profile.emplace_back(0.5f * std::cos(t), 0.5f * std::sin(t));
  }
  return Revolve(profile, 12);
}

MeshData Capsule() {
  constexpr int kCapStacks = 4;
  std::vector<std::pair<float, float>> profile;
  for (int i = 0; i <= kCapStacks; ++i) {
    float t = 0.5f * kPi * static_cast<float>(i) / kCapStacks;
    profile.emplace_back(0.5f + 0.5f * std::cos(t), 0.5f * std::sin(t));
  }
  // The lower cap starts at y = -0.5 with radius 0.5, while the upper one ended at y = 0.5 with
  // the same radius, so the band between them forms the straight side.
  for (int i = 0; i <= kCapStacks; ++i) {
    float t = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / kCapStacks;
    profile.emplace_back(-0.5f + 0.5f * std::cos(t), 0.5f * std::sin(t));
  }
  return Revolve(profile, 12);
}

MeshData Cylinder() {
  // The points of radius 0 at both ends close the caps; without them the tube would be open.
  return Revolve({{1, 0}, {1, 0.5f}, {-1, 0.5f}, {-1, 0}}, 16);
}

MeshData Cone() {
  return Revolve({{0.5f, 0}, {-0.5f, 0.5f}, {-0.5f, 0}}, 16);
}

MeshData Flat(Vector3 u, Vector3 v, Vector3 facing) {
  MeshBuilder b;
  // u and v are half extents, so {5, 0, 0} gives a side of 10. Only one side is built, wound to
  // face `facing`.
  Vector3 p0 = -u - v, p1 = u - v, p2 = u + v, p3 = -u + v;
  b.Triangle(p0, p1, p2, facing);
  b.Triangle(p0, p2, p3, facing);
  return b.Finish();
}

MeshData Build(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return Cube();
    case PrimitiveType::Sphere:
      return Sphere();
    case PrimitiveType::Capsule:
      return Capsule();
    case PrimitiveType::Cylinder:
      return Cylinder();
    case PrimitiveType::Plane:
      return Flat({5, 0, 0}, {0, 0, 5}, Vector3::up());
    case PrimitiveType::Quad:
      return Flat({0.5f, 0, 0}, {0, 0.5f, 0}, Vector3::back());
    case PrimitiveType::Cone:
      return Cone();
    case PrimitiveType::Count:
      break;
  }
  return Cube();
}

}  // namespace

const MeshData& BuiltinMesh(PrimitiveType type) {
  static const auto meshes = [] {
    std::array<MeshData, static_cast<size_t>(PrimitiveType::Count)> all;
    // Relies on the enum running from 0 without gaps, with Count last. A new shape also needs its
    // case in Build, or it comes out as a cube.
    for (size_t i = 0; i < all.size(); ++i) all[i] = Build(static_cast<PrimitiveType>(i));
    return all;
  }();
  size_t i = static_cast<size_t>(type);
  // Count or a value beyond it falls back to entry 0, the cube, instead of reading past the array.
  return meshes[i < meshes.size() ? i : 0];
}

}  // namespace engine
