/*
 * Turns static boxes and triangles into the navigation mesh, one square tile at a time. Settings
 * and input are checked first, then a grid is laid over the walkable bounds. Each tile is
 * voxelised with a border, eroded by the agent radius and cut into rectangles that are linked
 * within the tile, while steps into other tiles are kept as crossings. Once every tile has its
 * rectangles, a second pass turns the crossings into portals, and Assemble makes the polygons.
 * MeshBuildData carries the results between the steps, and the bytes held are sampled along the
 * way for the build's peak.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/mesh_build_data.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/solid_field.h"

namespace engine {
namespace {

// Beyond this many columns a level would take gigabytes to grid; the cell size must grow.
constexpr double kMaxColumns = 64.0 * 1024 * 1024;

bool FiniteBox(const NavBox& b) {
  return b.center.IsFinite() && b.halfExtents.IsFinite() && b.rotation.IsFinite();
}

// A half extent of -2 becomes 2, which is the same box by symmetry. Bounds and rasterising both
// work from this form, so the two agree.
NavBox Normalised(NavBox b) {
  b.halfExtents = {std::fabs(b.halfExtents.x), std::fabs(b.halfExtents.y),
                   std::fabs(b.halfExtents.z)};
  b.rotation = b.rotation.normalized();
  return b;
}

std::string CheckSettings(const NavMeshSettings& s) {
  // Written as a negated range test so that NaN, which fails both comparisons, counts as bad.
  auto bad = [](float v, float lo, float hi) { return !(v >= lo && v <= hi); };
  if (bad(s.cellSize, 0.01f, 10.0f)) return "cellSize must lie between 0.01 and 10 metres";
  if (bad(s.agentRadius, 0.0f, 100.0f)) return "agentRadius must lie between 0 and 100 metres";
  if (bad(s.agentHeight, 0.01f, 100.0f)) return "agentHeight must lie between 0.01 and 100 metres";
  if (bad(s.maxClimb, 0.0f, 100.0f)) return "maxClimb must lie between 0 and 100 metres";
  if (bad(s.maxSlope, 0.0f, 89.9f)) return "maxSlope must lie between 0 and 89.9 degrees";
  if (s.tileSize < 8 || s.tileSize > 4096) return "tileSize must lie between 8 and 4096 cells";
  if (bad(s.snapDistance, 0.0f, 1000.0f)) return "snapDistance must lie between 0 and 1000 metres";
  return {};
}

std::string CheckInput(const NavBuildInput& in) {
  for (size_t i = 0; i < in.walkableBoxes.size(); ++i) {
    if (!FiniteBox(in.walkableBoxes[i].box))
      return "walkable box " + std::to_string(i) + " is not finite";
    if (in.walkableBoxes[i].area >= kMaxAreas) {
      return "walkable box " + std::to_string(i) + " has area " +
             std::to_string(in.walkableBoxes[i].area) + "; areas run from 0 to 31";
    }
  }
  for (size_t i = 0; i < in.obstacleBoxes.size(); ++i) {
    if (!FiniteBox(in.obstacleBoxes[i]))
      return "obstacle box " + std::to_string(i) + " is not finite";
  }
  // Checked before the areas are counted, since the test after it compares whole triangles: 4
  // areas need 12 corners.
  if (in.walkableTriangles.size() % 3 || in.obstacleTriangles.size() % 3) {
    return "triangle lists must hold three corners per triangle";
  }
  if (!in.walkableTriangleAreas.empty() &&
      in.walkableTriangleAreas.size() * 3 != in.walkableTriangles.size()) {
    return "walkableTriangleAreas must be empty or hold one area per walkable triangle";
  }
  for (uint8_t a : in.walkableTriangleAreas) {
    if (a >= kMaxAreas)
      return "a walkable triangle has area " + std::to_string(a) + "; areas run from 0 to 31";
  }
  for (const auto* list : {&in.walkableTriangles, &in.obstacleTriangles}) {
    for (size_t i = 0; i < list->size(); ++i) {
      if (!(*list)[i].IsFinite()) return "triangle " + std::to_string(i / 3) + " is not finite";
    }
  }
  return {};
}

// The grid covers the walkable geometry (obstacles elsewhere cannot matter) plus one cell of
// margin, so the outermost floors have a border to erode from; it is split into square tiles.
Result<detail::NavGrid> PlanGrid(const NavBuildInput& input, const NavMeshSettings& settings) {
  // Starts inside out, so the first point sets both ends. With no walkable geometry it stays that
  // way, and the test below returns a grid that has only its cell and tile size set.
  Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  for (const NavWalkableBox& w : input.walkableBoxes) {
    Vector3 a, b;
    Normalised(w.box).Bounds(a, b);
    lo = Vector3::Min(lo, a);
    hi = Vector3::Max(hi, b);
  }
  for (const Vector3& v : input.walkableTriangles) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  detail::NavGrid g;
  g.cellSize = settings.cellSize;
  g.tileSize = settings.tileSize;
  if (!(lo.x <= hi.x && lo.z <= hi.z)) return g;
  const float cs = settings.cellSize;
  // The 2 is one margin cell on each side: 10 m at a cell size of 0.25 gives 40 + 2 = 42 cells.
  // The sum is done in double so that a huge level is caught by the limit before any cast to int.
  // As both sides are at least 2, passing the limit also keeps each within int.
  const double w = std::ceil((static_cast<double>(hi.x) - lo.x) / cs) + 2;
  const double dep = std::ceil((static_cast<double>(hi.z) - lo.z) / cs) + 2;
  if (w * dep > kMaxColumns) {
    return MakeError("the walkable area needs " + std::to_string(static_cast<long long>(w)) +
                         " x " + std::to_string(static_cast<long long>(dep)) +
                         " cells, more than the grid allows; raise cellSize",
                     "navigation mesh build");
  }
  g.width = static_cast<int>(w);
  g.depth = static_cast<int>(dep);
  // The origin moves back by the margin cell, so the lowest walkable corner lies at the start of
  // cell 1.
  g.originX = lo.x - cs;
  g.originZ = lo.z - cs;
  // Rounds up so a partly filled last tile is counted: 42 cells in tiles of 32 give (42 + 31) / 32
  // = 2.
  g.tilesX = (g.width + g.tileSize - 1) / g.tileSize;
  g.tilesZ = (g.depth + g.tileSize - 1) / g.tileSize;
  return g;
}

// The static geometry with each piece's bounds worked out once, so each tile rasterises only
// what reaches it.
struct Sources {
  // Held by reference, so the input must outlive this object. The boxes keep the input's order,
  // which lets Rasterize take the area of walkable box i from the input.
  const NavBuildInput& input;
  std::vector<NavBox> walkable, obstacles;            // normalised
  std::vector<float> walkableBounds, obstacleBounds;  // minX, minZ, maxX, maxZ per box

  static void Bounds(const NavBox& b, std::vector<float>& out) {
    Vector3 lo, hi;
    b.Bounds(lo, hi);
    out.insert(out.end(), {lo.x, lo.z, hi.x, hi.z});
  }
  explicit Sources(const NavBuildInput& in) : input(in) {
    for (const NavWalkableBox& w : in.walkableBoxes) {
      walkable.push_back(Normalised(w.box));
      Bounds(walkable.back(), walkableBounds);
    }
    for (const NavBox& b : in.obstacleBoxes) {
      obstacles.push_back(Normalised(b));
      Bounds(obstacles.back(), obstacleBounds);
    }
  }
  size_t bytes() const {
    return (walkable.capacity() + obstacles.capacity()) * sizeof(NavBox) +
           (walkableBounds.capacity() + obstacleBounds.capacity()) * sizeof(float);
  }
};

// Whether [minX, maxX] x [minZ, maxZ] reaches the window of `f` (one cell of slack).
bool Reaches(const detail::SolidField& f, float minX, float minZ, float maxX, float maxZ) {
  // The window grows by one cell on every side and touching counts as reaching. With 0.2 m cells,
  // an origin of 0 and a window from cell 10, a piece ending at 1.8 is still taken.
  const float cs = f.cellSize();
  const float x0 = f.originX() + static_cast<float>(f.x0() - 1) * cs;
  const float z0 = f.originZ() + static_cast<float>(f.z0() - 1) * cs;
  const float x1 = f.originX() + static_cast<float>(f.x0() + f.width() + 1) * cs;
  const float z1 = f.originZ() + static_cast<float>(f.z0() + f.depth() + 1) * cs;
  return maxX >= x0 && minX <= x1 && maxZ >= z0 && minZ <= z1;
}

void Rasterize(const Sources& src, float cosMaxSlope, detail::SolidField& solid) {
  const NavBuildInput& in = src.input;
  for (size_t i = 0; i < src.walkable.size(); ++i) {
    // Each box has four floats, so box i starts at i * 4 in the order minX, minZ, maxX, maxZ.
    const float* b = &src.walkableBounds[i * 4];
    if (!Reaches(solid, b[0], b[1], b[2], b[3])) continue;
    detail::RasterizeWalkableBox(src.walkable[i], in.walkableBoxes[i].area, cosMaxSlope, solid);
  }
  for (size_t i = 0; i < src.obstacles.size(); ++i) {
    const float* b = &src.obstacleBounds[i * 4];
    if (Reaches(solid, b[0], b[1], b[2], b[3]))
      detail::RasterizeObstacleBox(src.obstacles[i], solid);
  }
  auto triangles = [&](const std::vector<Vector3>& list, bool walkable) {
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
      const Vector3 &a = list[i], &b = list[i + 1], &c = list[i + 2];
      if (!Reaches(solid, std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                   std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z}))) {
        continue;
      }
      // The area list runs parallel to the walkable triangles only, so obstacle triangles must not
      // index it. Without a list the area is 0.
      const uint8_t area =
          walkable && !in.walkableTriangleAreas.empty() ? in.walkableTriangleAreas[i / 3] : 0;
      detail::RasterizeTriangle(a, b, c, walkable, area, cosMaxSlope, solid);
    }
  };
  triangles(in.walkableTriangles, true);
  triangles(in.obstacleTriangles, false);
}

// Bytes held while building, and the most at any moment.
struct PeakTracker {
  size_t peak = 0;
  void At(size_t bytes) { peak = std::max(peak, bytes); }
};

// Builds one tile: voxelises the geometry over the tile and a border wide enough for the margins
// to come out as they would over the whole level, finds the standable floor, splits the tile
// into rectangles and links those among themselves; steps into the neighbouring tiles are noted
// in `crossings` for later. `held` is what the build holds besides this tile's work.
void BuildTile(const Sources& src, const NavMeshSettings& settings, detail::MeshBuildData& d,
               int tile, std::vector<detail::Crossing>& crossings, size_t held, PeakTracker& peak) {
  const detail::NavGrid& g = d.grid;
  const detail::TileCells cells = g.Cells(tile);
  // The margin needs every wall within the agent radius; the border test looks one cell further
  // and the portals one more.
  const int border = static_cast<int>(std::ceil(settings.agentRadius / g.cellSize)) + 2;
  // Clamped to the grid, so tiles on the outer edge get a smaller border there.
  const int x0 = std::max(0, cells.cx0 - border), z0 = std::max(0, cells.cz0 - border);
  const int x1 = std::min(g.width, cells.cx1 + border), z1 = std::min(g.depth, cells.cz1 + border);
  detail::OpenField field;
  {
    // The solid field lives only in this block, so its memory is gone before erosion and
    // decomposition take theirs.
    detail::SolidField solid(x0, z0, x1 - x0, z1 - z0, g.originX, g.originZ, g.cellSize,
                             settings.maxClimb);
    Rasterize(src, std::cos(settings.maxSlope * 0.017453292519943295f), solid);
    detail::BuildOpenField(solid, settings.agentHeight, settings.maxClimb, field);
    peak.At(held + solid.bytes() + field.columnStart.capacity() * sizeof(uint32_t) +
            field.spans.capacity() * sizeof(detail::OpenSpan));
  }
  const size_t fieldBytes = field.columnStart.capacity() * sizeof(uint32_t) +
                            field.spans.capacity() * sizeof(detail::OpenSpan);
  // ErodeOpenField changes the field in place and its result is counted as scratch bytes. It has
  // to run before DecomposeTile, or the rectangles would reach right up to the walls.
  peak.At(held + fieldBytes + detail::ErodeOpenField(field, settings.agentRadius));
  // Gives the rectangle of this tile that owns each span, or -1 for none; the link callback below
  // reads it in both directions.
  std::vector<int32_t> spanRect(field.spans.size(), -1);
  detail::TileRects& t = d.base[static_cast<size_t>(tile)];
  const size_t scratch =
      detail::DecomposeTile(field, {}, cells, d.planeTolerance, t.rects, spanRect);
  peak.At(held + fieldBytes + spanRect.capacity() * sizeof(int32_t) + scratch + t.bytes());
  detail::LinkRects(
      t, [&](int ri, int side, int i, int x, int z, int32_t& toTile, int32_t& toRect) {
        int32_t span = -1;
        // A column can hold several floors, so the span wanted is the one that belongs to
        // rectangle ri.
        for (uint32_t s = field.first(x, z), e = field.end(x, z); s < e; ++s) {
          if (spanRect[s] == ri) span = static_cast<int32_t>(s);
        }
        const int dir = detail::kSideDir[side];
        const int32_t n = span < 0 ? -1 : field.Neighbour(x, z, static_cast<uint32_t>(span), dir);
        // A step that finds no neighbour, or one whose area is null, is a wall or a ledge and gets
        // no portal.
        if (n < 0 || field.spans[static_cast<size_t>(n)].area == detail::kNullArea) return false;
        const int nx = x + detail::kDx[dir], nz = z + detail::kDz[dir];
        // This has to come before the spanRect lookup, which knows only this tile's rectangles.
        // The floor height is kept so that the right storey can be found once the other tile has
        // been built.
        if (g.TileOf(nx, nz) != tile) {
          crossings.push_back({ri, static_cast<uint16_t>(i), static_cast<uint8_t>(side),
                               field.spans[static_cast<size_t>(n)].floor});
          return false;
        }
        if (spanRect[static_cast<size_t>(n)] < 0) return false;
        toTile = tile;
        toRect = spanRect[static_cast<size_t>(n)];
        return true;
      });
  peak.At(held + fieldBytes + spanRect.capacity() * sizeof(int32_t) + t.bytes() +
          crossings.capacity() * sizeof(detail::Crossing));
}

// Joins a tile's portals within itself and its crossings into the next tiles (now that those
// have their rectangles) into the tile's portals.
void LinkAcrossTiles(detail::MeshBuildData& d, int tile, std::vector<detail::Crossing>& crossings) {
  const detail::NavGrid& g = d.grid;
  detail::TileRects& t = d.base[static_cast<size_t>(tile)];
  auto key = [](const detail::Crossing& c) {
    // Packs the rectangle, side and cell into one number that sorts in that order. Rectangle 3,
    // side 2, cell 5 gives 3145728 + 131072 + 5 = 3276805. The cell takes the low 16 bits, so it
    // cannot spill into the side.
    return (static_cast<int64_t>(c.rect) << 20) | (static_cast<int64_t>(c.side) << 16) | c.at;
  };
  // The binary search in the callback needs this order, and both use the same key.
  std::sort(crossings.begin(), crossings.end(),
            [&](const detail::Crossing& a, const detail::Crossing& b) { return key(a) < key(b); });
  // Copied because LinkRects works on t again while the callback still reads the portals of the
  // first pass.
  const std::vector<detail::TileLink> inside = t.links;
  const std::vector<int32_t> insideStart = t.linkStart;
  detail::LinkRects(
      t, [&](int ri, int side, int i, int x, int z, int32_t& toTile, int32_t& toRect) {
        for (int32_t k = insideStart[static_cast<size_t>(ri)];
             k < insideStart[static_cast<size_t>(ri) + 1]; ++k) {
          const detail::TileLink& l = inside[static_cast<size_t>(k)];
          // The range is half open: a portal from 4 to 9 covers cells 4 to 8.
          if (l.side == side && i >= l.start && i < l.end) {
            toTile = l.tile;
            toRect = l.rect;
            return true;
          }
        }
        const detail::Crossing probe{ri, static_cast<uint16_t>(i), static_cast<uint8_t>(side), 0};
        auto it = std::lower_bound(
            crossings.begin(), crossings.end(), probe,
            [&](const detail::Crossing& a, const detail::Crossing& b) { return key(a) < key(b); });
        // lower_bound gives the first crossing not below the probe, which may belong to another
        // cell, so the key is compared again.
        if (it == crossings.end() || key(*it) != key(probe)) return false;
        // The rectangle of the next tile over that cell whose floor lies nearest the one stepped
        // to.
        const int dir = detail::kSideDir[side];
        const int nx = x + detail::kDx[dir], nz = z + detail::kDz[dir];
        const int n = g.TileOf(nx, nz);
        const std::vector<detail::CellRect>& rects = d.base[static_cast<size_t>(n)].rects;
        float best = INFINITY;
        for (size_t k = 0; k < rects.size(); ++k) {
          const detail::CellRect& r = rects[k];
          // Rectangle bounds include their last cell, unlike the portal ranges above.
          if (nx < r.x0 || nx > r.x1 || nz < r.z0 || nz > r.z1) continue;
          const float dy = std::fabs(detail::RectFloor(r, nx, nz) - it->floor);
          // With floors at 0.1 and 3.1 over the cell and a crossing noted at 0.15, the lower one
          // wins. On a tie the earlier rectangle stays.
          if (dy < best) best = dy, toTile = n, toRect = static_cast<int32_t>(k);
        }
        // If no rectangle covers the cell, best is still infinite and the edge stays closed.
        return best < INFINITY;
      });
}

}  // namespace

// Any failure returns an error before tiles are built, and the unique_ptr frees the mesh begun so
// far. The checks come first because the grid divides by cellSize and tileSize.
Result<std::unique_ptr<NavMesh>> NavMesh::Build(const NavBuildInput& input,
                                                const NavMeshSettings& settings) {
  std::string problem = CheckSettings(settings);
  if (problem.empty()) problem = CheckInput(input);
  if (!problem.empty()) return MakeError(problem, "navigation mesh build");
  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->settings_ = settings;
  detail::MeshBuildData& d = *mesh->data_;
  // Plane fits tolerate small unevenness, never as much as a step.
  d.planeTolerance = std::min(0.05f, settings.maxClimb * 0.5f + 1e-3f);
  if (auto grid = PlanGrid(input, settings); grid.ok()) {
    d.grid = *grid;
  } else {
    return grid.error();
  }
  const size_t tiles = static_cast<size_t>(d.grid.tileCount());
  // These lists are indexed by tile number and have to be sized before BuildTile writes into base.
  d.base.assign(tiles, {});
  d.tileDirty.assign(tiles, 0);
  d.tileChanged.assign(tiles, {});
  d.baseFirst.assign(tiles, 0);

  PeakTracker peak;
  const Sources src(input);
  std::vector<std::vector<detail::Crossing>> crossings(tiles);
  // Worked out afresh on each call, since the rectangles and crossings grow from tile to tile.
  auto held = [&] {
    size_t b = d.bytes() + src.bytes() + crossings.capacity() * sizeof(crossings[0]);
    for (const auto& c : crossings) b += c.capacity() * sizeof(detail::Crossing);
    return b;
  };
  // All tiles are built before any are joined, because a crossing may lead to a tile with a higher
  // number whose rectangles do not exist yet.
  for (size_t t = 0; t < tiles; ++t) {
    BuildTile(src, settings, d, static_cast<int>(t), crossings[t], held(), peak);
  }
  for (size_t t = 0; t < tiles; ++t) {
    LinkAcrossTiles(d, static_cast<int>(t), crossings[t]);
    peak.At(held() + d.base[t].bytes());  // the tile's portals as they were, copied aside
  }
  // A running total giving the index of each tile's first rectangle over the whole level: tiles
  // with 3, 0 and 5 rectangles start at 0, 3 and 3.
  for (size_t t = 1; t < tiles; ++t)
    d.baseFirst[t] = d.baseFirst[t - 1] + static_cast<int32_t>(d.base[t - 1].rects.size());
  // The crossings are spent, and dropping them before base is copied keeps the two from adding up
  // in the peak.
  crossings = {};
  // Nothing is carved yet, so the current rectangles are the ones as built. Assemble works from
  // the current ones, so this copy must come first.
  d.current = d.base;
  peak.At(held());
  mesh->Assemble();
  peak.At(held() + mesh->keptBytes());
  mesh->buildPeakBytes_ = peak.peak;
  return mesh;
}

}  // namespace engine
