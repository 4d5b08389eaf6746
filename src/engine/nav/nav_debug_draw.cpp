/*
 * Turns a mesh or a planned path into the line, polygon and vertex lists of a NavDebugDraw. Each
 * call appends to what the lists hold, so several drawings can share one object until it is
 * cleared.
 */
#include "engine/nav/nav_debug_draw.h"

#include <cmath>

#include "engine/nav/nav_mesh.h"

namespace engine {

void NavDebugDraw::AddCircle(Vector3 centre, float radius, Color color, int segments) {
  // Starts at angle 0 and ends at a full turn, which closes the ring; with no segments nothing is
  // added.
  Vector3 prev = centre + Vector3{radius, 0, 0};
  for (int i = 1; i <= segments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    const Vector3 next = centre + Vector3{std::cos(a) * radius, 0, std::sin(a) * radius};
    AddLine(prev, next, color);
    prev = next;
  }
}

void AppendMeshDebug(const NavMesh& mesh, NavDebugDraw& out, float lift) {
  const Vector3 up{0, lift, 0};
  for (int i = 0; i < mesh.polyCount(); ++i) {
    const NavPoly& p = mesh.poly(i);
    auto corners = mesh.vertices(i);
    // Areas other than 0 shift the hue so they can be told apart.
    Color fill = NavDebugDraw::kPolygon;
    if (p.area != 0) {
      // Hues repeat every 8 areas: area 2 gives t = 0.25, so red 0.5 and green 1, and area 10
      // looks the same.
      const float t = static_cast<float>(p.area % 8) / 8.0f;
      fill = {0.5f + 0.5f * std::cos(6.2831853f * t), 0.5f + 0.5f * std::sin(6.2831853f * t), 0.6f,
              0.3f};
    }
    // The first vertex index is the list's size before this polygon's corners go in, so this must
    // precede the append below.
    out.polygons.push_back(
        {static_cast<int>(out.vertices.size()), static_cast<int>(corners.size()), fill});
    for (Vector3 c : corners) out.vertices.push_back(c + up);
    // Each edge: outline where no portal covers it; the portals themselves drawn fainter.
    for (size_t k = 0; k < corners.size(); ++k) {
      out.AddLine(corners[k] + up, corners[(k + 1) % corners.size()] + up, NavDebugDraw::kOutline);
    }
    for (const NavLink& l : mesh.links(i))
      out.AddLine(l.a + up * 1.5f, l.b + up * 1.5f, NavDebugDraw::kPortal);
  }
}

void AppendPathDebug(std::span<const Vector3> corners, NavMeshPathStatus status, NavDebugDraw& out,
                     float lift) {
  // Every status other than complete takes the partial colour.
  const Color color = status == NavMeshPathStatus::PathComplete ? NavDebugDraw::kPathComplete
                                                                : NavDebugDraw::kPathPartial;
  const Vector3 up{0, lift, 0};
  for (size_t i = 1; i < corners.size(); ++i)
    out.AddLine(corners[i - 1] + up, corners[i] + up, color);
}

}  // namespace engine
