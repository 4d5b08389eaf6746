#include "engine/nav/nav_mesh_query.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace engine {
namespace {

// Slightly under one, so the estimate never exceeds the true remaining cost.
constexpr float kHeuristicScale = 1.1f;

bool InMask(int areaMask, uint8_t area) {
  return ((static_cast<uint32_t>(areaMask) >> area) & 1u) != 0;
}

// Closest point of a polygon to `p`: the nearest point of its outline on the ground plane,
// lifted onto its floor plane.
Vector3 ClosestOnPoly(const NavMesh& mesh, int index, Vector3 p) {
  const NavPoly& poly = mesh.poly(index);
  float x, z;
  if (poly.flags & NavPoly::kAxisAligned) {
    x = std::clamp(p.x, poly.minX, poly.maxX);
    z = std::clamp(p.z, poly.minZ, poly.maxZ);
  } else {
    navdetail::P2 outline[32];
    auto verts = mesh.vertices(index);
    const int n = std::min<int>(static_cast<int>(verts.size()), 32);
    for (int i = 0; i < n; ++i)
      outline[i] = {verts[static_cast<size_t>(i)].x, verts[static_cast<size_t>(i)].z};
    bool inside;
    navdetail::P2 c = navdetail::ClosestPointOnConvex(outline, n, {p.x, p.z}, inside);
    x = c.x, z = c.z;
  }
  return {x, poly.HeightAt(x, z), z};
}

// Where a route heading from `from` towards `goal` crosses a portal: the crossing of the straight
// line with the portal, held within the portal's ends. A good stand-in for the true crossing
// point of the final route, so costs through wide polygons stay honest.
Vector3 PortalPoint(const NavLink& l, Vector3 from, Vector3 goal) {
  const float ex = l.b.x - l.a.x, ez = l.b.z - l.a.z;
  const float dx = goal.x - from.x, dz = goal.z - from.z;
  const float denom = ex * dz - ez * dx;
  float t = 0.5f;
  if (std::fabs(denom) > 1e-9f) t = ((from.x - l.a.x) * dz - (from.z - l.a.z) * dx) / denom;
  t = std::clamp(t, 0.0f, 1.0f);
  return Vector3::LerpUnclamped(l.a, l.b, t);
}

}  // namespace

NavMeshQuery::NavMeshQuery(NavMesh& mesh) : mesh_(&mesh) {
  Sync();
}

void NavMeshQuery::Sync() {
  mesh_->ApplyCarving();
  if (meshVersion_ == mesh_->version() && !nodes_.empty()) return;
  meshVersion_ = mesh_->version();
  const size_t n = static_cast<size_t>(mesh_->polyCount());
  if (nodes_.size() < n || nodes_.empty()) {
    const size_t room = std::max<size_t>(n + n / 4, 16);
    nodes_.resize(room);
    heap_.resize(room);
    touched_.reserve(room);
    corridor_.reserve(room);
    portals_.reserve(room);
    cornerBuffer_.resize(room + 2);
  }
  for (Node& node : nodes_) node.stamp = 0;
  stamp_ = 0;
}

std::optional<NavMeshHit> NavMeshQuery::Nearest(Vector3 p, float maxDistance, int areaMask) const {
  if (!(maxDistance >= 0) || !p.IsFinite()) return std::nullopt;
  const NavMesh& mesh = *mesh_;
  float bestD2 = maxDistance * maxDistance * (1 + 1e-6f) + 1e-12f;
  int best = -1;
  Vector3 bestPoint;
  mesh.ForEachPolyNear(p.x - maxDistance, p.z - maxDistance, p.x + maxDistance, p.z + maxDistance,
                       [&](int i) {
                         const NavPoly& poly = mesh.poly(i);
                         if (!InMask(areaMask, poly.area)) return;
                         float dx = std::max({poly.minX - p.x, 0.0f, p.x - poly.maxX});
                         float dz = std::max({poly.minZ - p.z, 0.0f, p.z - poly.maxZ});
                         float dy = std::max({poly.minY - p.y, 0.0f, p.y - poly.maxY});
                         if (dx * dx + dy * dy + dz * dz >= bestD2) return;
                         Vector3 c = ClosestOnPoly(mesh, i, p);
                         float d2 = (c - p).sqrMagnitude();
                         if (d2 < bestD2) {
                           bestD2 = d2;
                           best = i;
                           bestPoint = c;
                         }
                       });
  if (best < 0) return std::nullopt;
  const NavPoly& poly = mesh.poly(best);
  NavMeshHit hit;
  hit.position = bestPoint;
  hit.normal = Vector3{-poly.slopeX, 1, -poly.slopeZ}.normalized();
  hit.distance = std::sqrt(bestD2);
  hit.polygon = best;
  hit.area = poly.area;
  return hit;
}

std::optional<NavMeshHit> NavMeshQuery::SamplePosition(Vector3 point, float maxDistance,
                                                       int areaMask) {
  Sync();
  return Nearest(point, maxDistance, areaMask);
}

NavMeshQuery::Node& NavMeshQuery::Touch(int32_t poly) {
  Node& n = nodes_[static_cast<size_t>(poly)];
  if (n.stamp != stamp_) {
    n.stamp = stamp_;
    n.g = INFINITY;
    n.heapIndex = -1;
    n.parent = -1;
    touched_.push_back(poly);
  }
  return n;
}

// A binary min-heap of open polygons over the query's buffers; each polygon is in it at most once
// and its node remembers where, so a cheaper route moves it up in place.
struct NavMeshQuery::OpenHeap {
  HeapEntry* items;
  Node* nodes;
  int32_t size = 0;

  void Place(int32_t index, HeapEntry e) {
    items[index] = e;
    nodes[e.poly].heapIndex = index;
  }
  void Up(int32_t index, HeapEntry e) {
    while (index > 0) {
      const int32_t parent = (index - 1) / 2;
      if (items[parent].f <= e.f) break;
      Place(index, items[parent]);
      index = parent;
    }
    Place(index, e);
  }
  void Push(int32_t poly, float f) {
    const int32_t at = nodes[poly].heapIndex;
    Up(at >= 0 ? at : size++, {f, poly});
  }
  int32_t Pop() {
    const int32_t top = items[0].poly;
    nodes[top].heapIndex = -1;
    const HeapEntry last = items[--size];
    if (size == 0) return top;
    int32_t index = 0;
    for (;;) {
      int32_t child = index * 2 + 1;
      if (child >= size) break;
      if (child + 1 < size && items[child + 1].f < items[child].f) ++child;
      if (items[child].f >= last.f) break;
      Place(index, items[child]);
      index = child;
    }
    Place(index, last);
    return top;
  }
};

bool NavMeshQuery::AStar(int32_t startPoly, Vector3 startPos, int32_t goalPoly, Vector3 goal,
                         int areaMask) {
  const NavMesh& mesh = *mesh_;
  touched_.clear();
  if (++stamp_ == 0) {
    for (Node& node : nodes_) node.stamp = 0;
    stamp_ = 1;
  }
  const NavLink* links = mesh.links().data();
  const NavMesh::LinkTarget* targets = mesh.linkTargets().data();
  const NavPoly* polys = mesh.polys().data();
  const uint32_t mask = static_cast<uint32_t>(areaMask);
  Node* nodes = nodes_.data();
  OpenHeap open{heap_.data(), nodes};
  Node& s = Touch(startPoly);
  s.g = 0;
  s.pos = startPos;
  s.h = Vector3::Distance(startPos, goal);
  open.Push(startPoly, s.h * kHeuristicScale);
  while (open.size > 0) {
    const int32_t cur = open.Pop();
    ++expansions_;
    if (cur == goalPoly) return true;
    const Node& c = nodes[cur];
    const NavPoly& poly = polys[cur];
    const Vector3 from = c.pos;
    const float fromG = c.g;
    const int32_t fromParent = c.parent;
    for (int32_t k = poly.firstLink, e = poly.firstLink + poly.linkCount; k < e; ++k) {
      const int32_t nb = targets[k].to;
      if (nb == fromParent || !(targets[k].areaBit & mask)) continue;
      Node& n = Touch(nb);
      // Already reached for no more than it cost to get here: nothing to gain (most of the
      // neighbours an expansion looks back at).
      if (n.g <= fromG) continue;
      // A polygon's entry point is fixed when it is first reached (where the straight line on
      // to the target crosses the portal), so its estimate never changes and a better parent
      // can only lower its cost: parents can never come round in a loop. The goal polygon's
      // cost includes the last stretch to the target itself.
      if (n.g == INFINITY) {
        n.pos = PortalPoint(links[k], from, goal);
        n.h = Vector3::Distance(n.pos, goal);
      }
      const float g = fromG + Vector3::Distance(from, n.pos) + (nb == goalPoly ? n.h : 0.0f);
      if (g >= n.g) continue;
      n.g = g;
      n.parent = cur;
      // A polygon already expanded and now reached more cheaply opens again.
      open.Push(nb, g + (nb == goalPoly ? 0.0f : n.h * kHeuristicScale));
    }
  }
  return false;
}

NavMeshHit NavMeshQuery::NearestOnIsland(Vector3 goal, int island) const {
  const NavMesh& mesh = *mesh_;
  NavMeshHit best;
  float bestD2 = INFINITY;
  // Rings of growing radius until the best point found lies within the ring searched.
  for (float r = 4; best.polygon < 0 || bestD2 > r * r; r *= 4) {
    mesh.ForEachPolyNear(goal.x - r, goal.z - r, goal.x + r, goal.z + r, [&](int i) {
      if (mesh.island(i) != island) return;
      const NavPoly& poly = mesh.poly(i);
      float dx = std::max({poly.minX - goal.x, 0.0f, goal.x - poly.maxX});
      float dz = std::max({poly.minZ - goal.z, 0.0f, goal.z - poly.maxZ});
      float dy = std::max({poly.minY - goal.y, 0.0f, goal.y - poly.maxY});
      if (dx * dx + dy * dy + dz * dz >= bestD2) return;
      Vector3 c = ClosestOnPoly(mesh, i, goal);
      float d2 = (c - goal).sqrMagnitude();
      if (d2 < bestD2) {
        bestD2 = d2;
        best.polygon = i;
        best.position = c;
      }
    });
    if (r > 1e6f) break;
  }
  if (best.polygon >= 0) {
    best.distance = std::sqrt(bestD2);
    best.area = mesh.poly(best.polygon).area;
  }
  return best;
}

NavMeshPathStatus NavMeshQuery::Search(const NavMeshHit& start, NavMeshHit& end, int areaMask) {
  const NavMesh& mesh = *mesh_;
  touched_.clear();
  corridor_.clear();
  expansions_ = 0;
  NavMeshPathStatus status = NavMeshPathStatus::PathComplete;
  // With every area allowed, islands tell at once whether the target can be reached, and where
  // the reachable point nearest to it lies.
  const uint32_t present = mesh.areasPresent();
  if ((static_cast<uint32_t>(areaMask) & present) == present &&
      mesh.island(start.polygon) != mesh.island(end.polygon)) {
    const NavMeshHit reach = NearestOnIsland(end.position, mesh.island(start.polygon));
    end.polygon = reach.polygon;
    end.position = reach.position;
    end.distance = reach.distance;
    end.area = reach.area;
    status = NavMeshPathStatus::PathPartial;
  }
  if (start.polygon == end.polygon) {
    corridor_.push_back(start.polygon);
    return status;
  }
  int32_t last = end.polygon;
  if (!AStar(start.polygon, start.position, end.polygon, end.position, areaMask)) {
    // Only some areas allowed: the search has touched every polygon it can reach, so end at the
    // one whose floor comes nearest to the target.
    status = NavMeshPathStatus::PathPartial;
    float bestD2 = INFINITY;
    for (int32_t p : touched_) {
      Vector3 c = ClosestOnPoly(mesh, p, end.position);
      float d2 = (c - end.position).sqrMagnitude();
      if (d2 < bestD2) {
        bestD2 = d2;
        last = p;
        end.position = c;
      }
    }
    end.polygon = last;
    end.distance = std::sqrt(bestD2);
    end.area = mesh.poly(last).area;
  }
  for (int32_t p = last; p != -1 && corridor_.size() <= touched_.size();
       p = nodes_[static_cast<size_t>(p)].parent) {
    corridor_.push_back(p);
  }
  std::reverse(corridor_.begin(), corridor_.end());
  return status;
}

int NavMeshQuery::PlanRoute(Vector3 from, Vector3 to, int areaMask, NavMeshPathStatus& status) {
  Sync();
  status = NavMeshPathStatus::PathInvalid;
  // Ends usually lie on the mesh already: look close by first, which touches one bucket,
  // and only then as far as the snap distance allows.
  const float snap = mesh_->settings().snapDistance;
  auto snapped = [&](Vector3 p) {
    std::optional<NavMeshHit> hit = Nearest(p, std::min(snap, 0.25f), areaMask);
    return hit ? hit : Nearest(p, snap, areaMask);
  };
  std::optional<NavMeshHit> start = snapped(from);
  std::optional<NavMeshHit> end = start ? snapped(to) : std::nullopt;
  if (!start || !end) {
    touched_.clear();
    return 0;
  }
  status = Search(*start, *end, areaMask);
  portals_.clear();
  for (size_t i = 1; i < corridor_.size(); ++i) {
    // The portal between two corridor polygons: the one the search entered through, found
    // again among the previous polygon's links (the one nearest the entry point when a pair
    // shares more than one).
    const Vector3 entry = nodes_[static_cast<size_t>(corridor_[i])].pos;
    const NavLink* best = nullptr;
    float bestD2 = INFINITY;
    for (const NavLink& l : mesh_->links(corridor_[i - 1])) {
      if (l.to != corridor_[i]) continue;
      Vector3 mid = (l.a + l.b) * 0.5f;
      float half2 = (l.b - l.a).sqrMagnitude() * 0.25f;
      float d2 = std::max(0.0f, (mid - entry).sqrMagnitude() - half2);
      if (d2 < bestD2) {
        bestD2 = d2;
        best = &l;
      }
    }
    portals_.push_back({best->b, best->a});
  }
  // The buffer holds a corner per corridor polygon plus both ends: the most a route can have.
  int count = navdetail::StraightenPath(start->position, end->position, portals_, cornerBuffer_);
  return std::min(count, static_cast<int>(cornerBuffer_.size()));
}

NavPathResult NavMeshQuery::CalculatePath(Vector3 from, Vector3 to, int areaMask,
                                          std::span<Vector3> corners) {
  NavPathResult result;
  const int count = PlanRoute(from, to, areaMask, result.status);
  std::span<const Vector3> route(cornerBuffer_.data(), static_cast<size_t>(count));
  result.length = PathLength(route);
  result.cornerCount = std::min(count, static_cast<int>(corners.size()));
  result.truncated = count > static_cast<int>(corners.size());
  std::copy_n(route.begin(), result.cornerCount, corners.begin());
  return result;
}

NavMeshPathStatus NavMeshQuery::CalculatePath(Vector3 from, Vector3 to, int areaMask,
                                              NavMeshPath& path) {
  const int count = PlanRoute(from, to, areaMask, path.status);
  path.corners.assign(cornerBuffer_.begin(), cornerBuffer_.begin() + count);
  return path.status;
}

NavMeshHit NavMeshQuery::MoveAlongSurface(int startPoly, Vector3 start, Vector3 end, int areaMask) {
  Sync();
  const NavMesh& mesh = *mesh_;
  NavMeshHit hit;
  auto contains = [&](int i, Vector3 q) {
    const NavPoly& p = mesh.poly(i);
    return q.x >= p.minX - 1e-3f && q.x <= p.maxX + 1e-3f && q.z >= p.minZ - 1e-3f &&
           q.z <= p.maxZ + 1e-3f;
  };
  if (startPoly < 0 || startPoly >= mesh.polyCount() || !contains(startPoly, start)) {
    std::optional<NavMeshHit> found = Nearest(start, mesh.settings().snapDistance, areaMask);
    if (!found) return hit;
    startPoly = found->polygon;
    start = found->position;
  }
  constexpr float kEps = 1e-4f;
  int poly = startPoly;
  float px = start.x, pz = start.z, tx = end.x, tz = end.z;
  // Each round either finishes inside a polygon, crosses into a neighbour, or slides along an
  // edge; a walk of one frame crosses a handful of polygons at most.
  for (int round = 0; round < 32; ++round) {
    const NavPoly& p = mesh.poly(poly);
    // Polygons are their bounds (the builder makes rectangles only).
    if (tx >= p.minX - kEps && tx <= p.maxX + kEps && tz >= p.minZ - kEps && tz <= p.maxZ + kEps) {
      px = std::clamp(tx, p.minX, p.maxX), pz = std::clamp(tz, p.minZ, p.maxZ);
      break;
    }
    // Where the straight move leaves the rectangle, and through which side.
    const float dx = tx - px, dz = tz - pz;
    float t = 1;
    int side = -1;  // 0: -x, 1: +z, 2: +x, 3: -z
    if (dx > 0 && (p.maxX - px) / dx < t) t = (p.maxX - px) / dx, side = 2;
    if (dx < 0 && (p.minX - px) / dx < t) t = (p.minX - px) / dx, side = 0;
    if (dz > 0 && (p.maxZ - pz) / dz < t) t = (p.maxZ - pz) / dz, side = 1;
    if (dz < 0 && (p.minZ - pz) / dz < t) t = (p.minZ - pz) / dz, side = 3;
    if (side < 0) break;
    t = std::max(t, 0.0f);
    const float ex = std::clamp(px + dx * t, p.minX, p.maxX);
    const float ez = std::clamp(pz + dz * t, p.minZ, p.maxZ);
    const bool alongZ = side == 0 || side == 2;  // the side runs along z
    const float line = side == 0 ? p.minX : side == 2 ? p.maxX : side == 1 ? p.maxZ : p.minZ;
    int next = -1;
    for (const NavLink& l : mesh.links(poly)) {
      if (!InMask(areaMask, l.toArea)) continue;
      const float la = alongZ ? l.a.x : l.a.z, lb = alongZ ? l.b.x : l.b.z;
      if (std::fabs(la - line) > kEps || std::fabs(lb - line) > kEps) continue;
      const float c = alongZ ? ez : ex;
      const float lo = std::min(alongZ ? l.a.z : l.a.x, alongZ ? l.b.z : l.b.x);
      const float hi = std::max(alongZ ? l.a.z : l.a.x, alongZ ? l.b.z : l.b.x);
      if (c >= lo - kEps && c <= hi + kEps) {
        next = l.to;
        break;
      }
    }
    px = ex, pz = ez;
    if (next >= 0) {
      poly = next;
      continue;
    }
    // A wall: keep the part of the move along it.
    if (alongZ) {
      tx = px;
    } else {
      tz = pz;
    }
    if (std::fabs(tx - px) < kEps && std::fabs(tz - pz) < kEps) break;
  }
  const NavPoly& p = mesh.poly(poly);
  hit.polygon = poly;
  hit.position = {px, p.HeightAt(px, pz), pz};
  hit.normal = Vector3{-p.slopeX, 1, -p.slopeZ}.normalized();
  hit.distance = Vector3::Distance(hit.position, end);
  hit.area = p.area;
  return hit;
}

}  // namespace engine
