#include "engine/ui/image_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a point of the unit square [-1, 1]² onto the rectangle and its texture.
UiVertex FromSquare(Vector2 s, const Rect& rect, const Rect& uv) {
  Vector2 t{(s.x + 1) * 0.5f, (s.y + 1) * 0.5f};
  return {rect.PointAt(t), uv.PointAt(t)};
}

// Where a ray from the centre at `angle` (radians, counter-clockwise from +x)
// leaves the unit square. The sweep is measured on the square, not the
// rectangle, so an eighth of the fill always reaches a corner.
Vector2 SquareEdge(float angle) {
  Vector2 d{std::cos(angle), std::sin(angle)};
  float m = std::max(std::fabs(d.x), std::fabs(d.y));
  return d / m;
}

void AddQuad(std::vector<UiVertex>& out, const UiVertex& a, const UiVertex& b, const UiVertex& c,
             const UiVertex& d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

Rect PreserveAspectRect(const Rect& rect, Vector2 spriteSize, Vector2 pivot) {
  if (!(spriteSize.x > 0 && spriteSize.y > 0) || !(rect.width > 0 && rect.height > 0)) return rect;
  float spriteAspect = spriteSize.x / spriteSize.y;
  Rect r = rect;
  if (rect.width / rect.height > spriteAspect) {
    r.width = rect.height * spriteAspect;
    r.x += (rect.width - r.width) * pivot.x;
  } else {
    r.height = rect.width / spriteAspect;
    r.y += (rect.height - r.height) * pivot.y;
  }
  return r;
}

std::vector<UiVertex> FilledImageTriangles(const Rect& rect, const Rect& uv, FillMethod method,
                                           int origin, float amount, bool clockwise) {
  std::vector<UiVertex> out;
  amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
  if (amount <= 0) return out;
  if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
    bool horizontal = method == FillMethod::Horizontal;
    float lo = origin == 1 ? 1 - amount : 0, hi = origin == 1 ? 1 : amount;
    Vector2 a = horizontal ? Vector2{lo, 0} : Vector2{0, lo};
    Vector2 b = horizontal ? Vector2{hi, 1} : Vector2{1, hi};
    auto at = [&](float x, float y) {
      Vector2 s{x * 2 - 1, y * 2 - 1};
      return FromSquare(s, rect, uv);
    };
    AddQuad(out, at(a.x, a.y), at(a.x, b.y), at(b.x, b.y), at(b.x, a.y));
    return out;
  }
  // Radial: a fan from the centre through every corner of the square that
  // the sweep passes (corners sit at 45 degrees plus quarter turns).
  static constexpr float kOriginAngle[4] = {-kPi / 2, 0, kPi / 2, kPi};
  float start = kOriginAngle[std::clamp(origin, 0, 3)];
  float dir = clockwise ? -1.0f : 1.0f;
  float total = amount * 2 * kPi;
  float quarter = kPi / 2;
  float firstCorner = std::fmod(dir * (kPi / 4 - start), quarter);
  if (firstCorner <= 1e-6f) firstCorner += quarter;
  std::vector<Vector2> edge{SquareEdge(start)};
  for (float t = firstCorner; t < total - 1e-6f; t += quarter)
    edge.push_back(SquareEdge(start + dir * t));
  edge.push_back(SquareEdge(start + dir * total));
  UiVertex centre = FromSquare({0, 0}, rect, uv);
  for (size_t i = 0; i + 1 < edge.size(); ++i) {
    out.push_back(centre);
    out.push_back(FromSquare(edge[i], rect, uv));
    out.push_back(FromSquare(edge[i + 1], rect, uv));
  }
  return out;
}

}  // namespace engine
