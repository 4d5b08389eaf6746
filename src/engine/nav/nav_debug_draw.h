#pragma once

#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_path.h"

namespace engine {

class NavMesh;

// What the navigation wants drawn for debugging, as plain lists a renderer can show: filled
// polygons (their corners in `vertices`) and lines. Rebuilt on request; nothing here is kept
// between frames.
struct NavDebugDraw {
  struct Line {
    Vector3 from, to;
    Color color;
  };
  struct Polygon {
    int firstVertex = 0, vertexCount = 0;
    Color color;
  };
  std::vector<Line> lines;
  std::vector<Polygon> polygons;
  std::vector<Vector3> vertices;

  void Clear() {
    lines.clear();
    polygons.clear();
    vertices.clear();
  }
  void AddLine(Vector3 from, Vector3 to, Color color) { lines.push_back({from, to, color}); }
  // A circle on the ground plane around `centre`, as `segments` lines.
  void AddCircle(Vector3 centre, float radius, Color color, int segments = 16);

  // Colours the drawing uses.
  static constexpr Color kPolygon{0.0f, 0.75f, 1.0f, 0.25f};  // floor, tinted per area
  static constexpr Color kOutline{0.0f, 0.45f, 0.7f, 1.0f};   // edges without a neighbour
  static constexpr Color kPortal{0.0f, 0.75f, 1.0f, 0.35f};   // edges shared with a neighbour
  static constexpr Color kPathComplete{1.0f, 0.92f, 0.0f, 1.0f};
  static constexpr Color kPathPartial{1.0f, 0.45f, 0.0f, 1.0f};
  static constexpr Color kAgent{0.2f, 1.0f, 0.3f, 1.0f};
  static constexpr Color kVelocity{1.0f, 0.3f, 0.9f, 1.0f};
  static constexpr Color kObstacle{1.0f, 0.15f, 0.1f, 1.0f};
};

// The mesh: every polygon filled, its outer edges and its portals as lines, lifted by `lift`
// metres so the drawing does not sink into the floor.
void AppendMeshDebug(const NavMesh& mesh, NavDebugDraw& out, float lift = 0.05f);
// A planned path: its corners joined by lines, coloured by status.
void AppendPathDebug(std::span<const Vector3> corners, NavMeshPathStatus status, NavDebugDraw& out,
                     float lift = 0.1f);

}  // namespace engine
