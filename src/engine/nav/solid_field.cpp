#include "engine/nav/solid_field.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_geometry.h"

namespace engine::detail {
namespace {

// Spans closer than this are one piece: a wall standing on a floor joins the floor.
constexpr float kTouch = 1e-3f;

struct Top {
  float y;
  SurfaceKind kind;
  uint8_t area;
};

// The top of two merged runs. An obstacle's top wins whenever it is the higher one or level with
// the other (a wall on a floor blocks); between a floor and a steep face the floor wins when the
// two tops lie within the climb (the edge where a floor meets a slightly taller face stays a
// floor); otherwise the higher top decides.
Top Resolve(Top a, Top b, float tolerance) {
  const Top& hi = a.y >= b.y ? a : b;
  const Top& lo = a.y >= b.y ? b : a;
  if (hi.kind == SurfaceKind::kObstacle) return hi;
  if (lo.kind == SurfaceKind::kObstacle) {
    return hi.y - lo.y <= kTouch ? Top{hi.y, SurfaceKind::kObstacle, 0} : hi;
  }
  if (hi.y - lo.y <= tolerance && hi.kind != lo.kind) {
    const Top& floor = hi.kind == SurfaceKind::kWalkable ? hi : lo;
    return {hi.y, SurfaceKind::kWalkable, floor.area};
  }
  return hi;
}

// A cell index from a float that may lie far outside the grid: -1 below, `count` above, so a
// range wholly outside the grid comes out empty once clamped.
int ClampCell(float v, int count) {
  if (!(v >= 0)) return v < 0 ? -1 : count;  // NaN never reaches here: inputs are checked
  if (v >= static_cast<float>(count)) return count;
  return static_cast<int>(v);
}

// Range of cells whose centres lie in [lo, hi] along one axis, clamped to the window's cells
// [begin, end).
void CentreRange(float lo, float hi, float origin, float cs, int begin, int end, int& first,
                 int& last) {
  first = std::max(begin, ClampCell(std::ceil((lo - origin) / cs - 0.5f), end));
  last = std::min(end - 1, ClampCell(std::floor((hi - origin) / cs - 0.5f), end));
}

// Range of cells whose squares touch [lo, hi] along one axis, clamped to the window's cells.
void TouchRange(float lo, float hi, float origin, float cs, int begin, int end, int& first,
                int& last) {
  first = std::max(begin, ClampCell(std::floor((lo - origin) / cs), end));
  last = std::min(end - 1, ClampCell(std::floor((hi - origin) / cs), end));
}

// Keeps the part of a convex polygon on one side of the plane `coord(axis) = value`.
int ClipAxis(const Vector3* in, int n, Vector3* out, int axis, float value, bool keepAbove) {
  auto side = [&](const Vector3& p) {
    float c = axis == 0 ? p.x : p.z;
    return keepAbove ? c - value : value - c;
  };
  int m = 0;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    float dj = side(in[j]), di = side(in[i]);
    if ((dj >= 0) != (di >= 0)) {
      float t = dj / (dj - di);
      out[m++] = in[j] + (in[i] - in[j]) * t;
    }
    if (di >= 0) out[m++] = in[i];
  }
  return m;
}

}  // namespace

SolidField::SolidField(int x0, int z0, int width, int depth, float originX, float originZ,
                       float cellSize, float mergeTolerance)
    : x0_(x0),
      z0_(z0),
      width_(width),
      depth_(depth),
      originX_(originX),
      originZ_(originZ),
      cellSize_(cellSize),
      mergeTolerance_(mergeTolerance),
      heads_(static_cast<size_t>(width) * depth, -1) {
  pool_.reserve(heads_.size() + heads_.size() / 2);
}

size_t SolidField::bytes() const {
  return heads_.capacity() * sizeof(int32_t) + pool_.capacity() * sizeof(SolidSpan) +
         free_.capacity() * sizeof(int32_t);
}

int32_t SolidField::NewSpan() {
  if (!free_.empty()) {
    int32_t i = free_.back();
    free_.pop_back();
    return i;
  }
  pool_.emplace_back();
  return static_cast<int32_t>(pool_.size() - 1);
}

void SolidField::Add(int x, int z, float ymin, float ymax, SurfaceKind kind, uint8_t area) {
  if (ymin > ymax) std::swap(ymin, ymax);
  int32_t& head = heads_[static_cast<size_t>(z - z0_) * width_ + (x - x0_)];
  Top top{ymax, kind, area};
  int32_t prev = -1, cur = head;
  while (cur != -1) {
    const SolidSpan& s = pool_[static_cast<size_t>(cur)];
    if (s.ymin > top.y + kTouch) break;
    if (s.ymax + kTouch < ymin) {
      prev = cur;
      cur = s.next;
      continue;
    }
    ymin = std::min(ymin, s.ymin);
    top = Resolve(top, {s.ymax, s.kind, s.area}, mergeTolerance_);
    int32_t next = s.next;
    free_.push_back(cur);
    (prev == -1 ? head : pool_[static_cast<size_t>(prev)].next) = next;
    cur = next;
  }
  int32_t idx = NewSpan();
  SolidSpan& n = pool_[static_cast<size_t>(idx)];
  n = {ymin, top.y, cur, top.kind, top.area};
  (prev == -1 ? head : pool_[static_cast<size_t>(prev)].next) = idx;
}

void RasterizeWalkableBox(const NavBox& box, uint8_t area, float cosMaxSlope, SolidField& field) {
  Vector3 bmin, bmax;
  box.Bounds(bmin, bmax);
  const float cs = field.cellSize();
  int x0, x1, z0, z1;
  CentreRange(bmin.x, bmax.x, field.originX(), cs, field.x0(), field.x0() + field.width(), x0, x1);
  CentreRange(bmin.z, bmax.z, field.originZ(), cs, field.z0(), field.z0() + field.depth(), z0, z1);
  const Vector3 axes[3] = {box.rotation * Vector3::right(), box.rotation * Vector3::up(),
                           box.rotation * Vector3::forward()};
  const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
  for (int z = z0; z <= z1; ++z) {
    const float cz = field.originZ() + (static_cast<float>(z) + 0.5f) * cs;
    for (int x = x0; x <= x1; ++x) {
      const float cx = field.originX() + (static_cast<float>(x) + 0.5f) * cs;
      // The vertical line through the cell centre, (cx, t, cz), in the box's frame is
      // a + t * b per axis; it is inside where every axis stays within the half extent.
      const Vector3 d{cx - box.center.x, -box.center.y, cz - box.center.z};
      float t0 = -INFINITY, t1 = INFINITY;
      int topAxis = -1;
      bool inside = true;
      for (int i = 0; i < 3 && inside; ++i) {
        float a = Vector3::Dot(axes[i], d), b = axes[i].y;
        if (std::fabs(b) < 1e-6f) {
          // A vertical face: boxes that abut exactly (stair steps on a grid) must not leave a
          // crack where a cell centre falls on the shared face.
          inside = std::fabs(a) <= half[i] + kTouch;
          continue;
        }
        float lo = (-half[i] - a) / b, hi = (half[i] - a) / b;
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo);
        if (hi < t1) {
          t1 = hi;
          topAxis = i;
        }
      }
      if (!inside || topAxis < 0 || t0 > t1) continue;
      // The face the line leaves through is the top here; its normal's height is |b|.
      bool walkable = std::fabs(axes[topAxis].y) >= cosMaxSlope;
      field.Add(x, z, t0, t1, walkable ? SurfaceKind::kWalkable : SurfaceKind::kSteep, area);
    }
  }
}

void RasterizeObstacleBox(const NavBox& box, SolidField& field) {
  Vector3 bmin, bmax;
  box.Bounds(bmin, bmax);
  P2 hull[16];
  int hullCount = BoxFootprint(box, hull);
  const float cs = field.cellSize();
  int x0, x1, z0, z1;
  TouchRange(bmin.x, bmax.x, field.originX(), cs, field.x0(), field.x0() + field.width(), x0, x1);
  TouchRange(bmin.z, bmax.z, field.originZ(), cs, field.z0(), field.z0() + field.depth(), z0, z1);
  for (int z = z0; z <= z1; ++z) {
    const float cz = field.originZ() + (static_cast<float>(z) + 0.5f) * cs;
    for (int x = x0; x <= x1; ++x) {
      const float cx = field.originX() + (static_cast<float>(x) + 0.5f) * cs;
      // The bounds already overlap; a degenerate footprint keeps that conservative answer.
      bool overlap = hullCount < 3 || SquareTouchesConvex(hull, hullCount, {cx, cz}, cs * 0.5f);
      if (overlap) field.Add(x, z, bmin.y, bmax.y, SurfaceKind::kObstacle, 0);
    }
  }
}

void RasterizeTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable, uint8_t area,
                       float cosMaxSlope, SolidField& field) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  float len = n.magnitude();
  if (len < 1e-12f) return;
  bool floor = walkable && n.y > 0 && n.y / len >= cosMaxSlope;
  SurfaceKind kind =
      walkable ? (floor ? SurfaceKind::kWalkable : SurfaceKind::kSteep) : SurfaceKind::kObstacle;
  const float cs = field.cellSize();
  Vector3 bmin = Vector3::Min(a, Vector3::Min(b, c)), bmax = Vector3::Max(a, Vector3::Max(b, c));
  int x0, x1, z0, z1;
  TouchRange(bmin.x, bmax.x, field.originX(), cs, field.x0(), field.x0() + field.width(), x0, x1);
  TouchRange(bmin.z, bmax.z, field.originZ(), cs, field.z0(), field.z0() + field.depth(), z0, z1);
  Vector3 tri[3] = {a, b, c}, tmp[8], row[8], cell[8];
  for (int z = z0; z <= z1; ++z) {
    const float zlo = field.originZ() + static_cast<float>(z) * cs;
    int m = ClipAxis(tri, 3, tmp, 2, zlo, true);
    m = ClipAxis(tmp, m, row, 2, zlo + cs, false);
    if (m < 3) continue;
    for (int x = x0; x <= x1; ++x) {
      const float xlo = field.originX() + static_cast<float>(x) * cs;
      int k = ClipAxis(row, m, tmp, 0, xlo, true);
      k = ClipAxis(tmp, k, cell, 0, xlo + cs, false);
      if (k < 1) continue;
      float ymin = cell[0].y, ymax = cell[0].y;
      for (int i = 1; i < k; ++i) {
        ymin = std::min(ymin, cell[i].y);
        ymax = std::max(ymax, cell[i].y);
      }
      float top = ymax;
      if (floor) {
        float px = xlo + cs * 0.5f, pz = zlo + cs * 0.5f;
        top = a.y - (n.x * (px - a.x) + n.z * (pz - a.z)) / n.y;
        top = std::clamp(top, ymin, ymax);
      }
      field.Add(x, z, ymin, top, kind, area);
    }
  }
}

}  // namespace engine::detail
