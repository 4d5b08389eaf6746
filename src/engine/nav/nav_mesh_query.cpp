#include "engine/nav/nav_mesh_query.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace engine {
namespace {

// The estimate of the cost still to go (the straight distance to the target) is weighted: with
// 1.1 it may exceed the true remaining cost by up to a tenth, so the search can settle for a
// route up to 10% longer than the best it would find unweighted, and in exchange expands about
// a third as many portals. On the benchmark town the worst route of 2,000 came out 6.6% longer
// than the shortest walk over the mesh (7 over 5%); unweighted the worst was 6.0% (1 over 5%)
// but routes across the map took three times as long.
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
    detail::P2 outline[32];
    auto verts = mesh.vertices(index);
    const int n = std::min<int>(static_cast<int>(verts.size()), 32);
    for (int i = 0; i < n; ++i)
      outline[i] = {verts[static_cast<size_t>(i)].x, verts[static_cast<size_t>(i)].z};
    bool inside;
    detail::P2 c = detail::ClosestPointOnConvex(outline, n, {p.x, p.z}, inside);
    x = c.x, z = c.z;
  }
  return {x, poly.HeightAt(x, z), z};
}

// Where a route from `from` towards `goal` best crosses a portal: the point of the portal that
// makes the way from `from` through it to `goal` shortest (on the ground plane). With the two on
// opposite sides that is where the straight line between them meets the portal's line; with
// both on one side (the route has to come back), where the line to the goal's mirror image
// does; either way held within the portal's ends, the length being convex along it.
Vector3 PortalPoint(const NavLink& l, Vector3 from, Vector3 goal) {
  const float ex = l.b.x - l.a.x, ez = l.b.z - l.a.z;
  const float len2 = ex * ex + ez * ez;
  if (len2 < 1e-12f) return l.a;
  // Signed distances (times the portal's length) of the two ends from the portal's line.
  const float sf = (from.x - l.a.x) * ez - (from.z - l.a.z) * ex;
  float sg = (goal.x - l.a.x) * ez - (goal.z - l.a.z) * ex;
  float gx = goal.x, gz = goal.z;
  if ((sf > 0) == (sg > 0) && sg != 0) {
    // Mirror the goal across the portal's line.
    const float k = 2 * sg / len2;
    gx -= k * ez;
    gz += k * ex;
    sg = -sg;
  }
  // Along the portal, where the line from `from` to the (mirrored) goal crosses it.
  const float tf = ((from.x - l.a.x) * ex + (from.z - l.a.z) * ez) / len2;
  const float tg = ((gx - l.a.x) * ex + (gz - l.a.z) * ez) / len2;
  const float w = std::fabs(sf) + std::fabs(sg);
  const float t = w > 1e-12f ? tf + (tg - tf) * (std::fabs(sf) / w) : 0.5f * (tf + tg);
  return Vector3::LerpUnclamped(l.a, l.b, std::clamp(t, 0.0f, 1.0f));
}

// Distance on the ground plane: the search costs routes as the funnel straightens them, flat.
inline float Flat(const Vector3& a, const Vector3& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Twice the signed area of (o, a, b) on the ground plane: positive when b lies left of o->a.
float Cross(const Vector3& o, const Vector3& a, const Vector3& b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

}  // namespace

// The cost of going on from view `v` to `q` on a portal whose ends are `pl` (left) and `pr`
// (right) as seen walking through it, and the view beyond that portal. A point outside the view
// is reached by bending round the ray's end, which becomes the new apex.
inline float NavMeshQuery::Reach(const View& v, Vector3 q, Vector3 pl, Vector3 pr, View& out) {
  if (Cross(v.apex, v.right, q) < 0) {
    out = {v.right, v.apexG + Flat(v.apex, v.right), pl, pr};
    return out.apexG + Flat(v.right, q);
  }
  if (Cross(v.apex, v.left, q) > 0) {
    out = {v.left, v.apexG + Flat(v.apex, v.left), pl, pr};
    return out.apexG + Flat(v.left, q);
  }
  out.apex = v.apex;
  out.apexG = v.apexG;
  out.left = Cross(v.apex, v.left, pl) <= 0 ? pl : v.left;
  out.right = Cross(v.apex, v.right, pr) >= 0 ? pr : v.right;
  return v.apexG + Flat(v.apex, q);
}

NavMeshQuery::NavMeshQuery(NavMesh& mesh) : mesh_(&mesh) {
  Sync();
}

void NavMeshQuery::Sync() {
  mesh_->ApplyCarving();
  if (meshVersion_ == mesh_->version() && !nodes_.empty()) return;
  meshVersion_ = mesh_->version();
  bridges_.Find(*mesh_);
  // One node per portal and one for the goal; a route crosses each portal at most once.
  const size_t n = mesh_->links().size() + 1;
  const size_t polys = static_cast<size_t>(mesh_->polyCount());
  if (nodes_.size() < n || cornerBuffer_.size() < polys + 2 || nodes_.empty()) {
    const size_t room = std::max<size_t>(n + n / 4, 16);
    nodes_.resize(room);
    heap_.resize(room);
    touched_.reserve(room);
    route_.reserve(room);
    portals_.reserve(room);
    entries_.resize(std::max(polys, entries_.size()));
    cornerBuffer_.resize(std::max(room, polys + polys / 4) + 2);
  }
  if (entries_.size() < polys) entries_.resize(polys);
  for (Node& node : nodes_) node.stamp = 0;
  for (Entry& e : entries_) e.stamp = 0;
  stamp_ = 0;
}

std::optional<NavMeshQuery::Spot> NavMeshQuery::Nearest(Vector3 p, float maxDistance,
                                                        int areaMask) const {
  if (!(maxDistance >= 0) || !p.IsFinite()) return std::nullopt;
  const NavMesh& mesh = *mesh_;
  float bestD2 = maxDistance * maxDistance * (1 + 1e-6f) + 1e-12f;
  Spot best;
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
                           best.poly = i;
                           best.position = c;
                         }
                       });
  if (best.poly < 0) return std::nullopt;
  best.distance = std::sqrt(bestD2);
  return best;
}

NavMeshHit NavMeshQuery::HitAt(const Spot& spot) const {
  const NavPoly& poly = mesh_->poly(spot.poly);
  NavMeshHit hit;
  hit.position = spot.position;
  hit.normal = Vector3{-poly.slopeX, 1, -poly.slopeZ}.normalized();
  hit.distance = spot.distance;
  hit.polygon = mesh_->Ref(spot.poly);
  hit.area = poly.area;
  return hit;
}

std::optional<NavMeshHit> NavMeshQuery::SamplePosition(Vector3 point, float maxDistance,
                                                       int areaMask) {
  Sync();
  std::optional<Spot> spot = Nearest(point, maxDistance, areaMask);
  if (!spot) return std::nullopt;
  return HitAt(*spot);
}

NavMeshQuery::Node& NavMeshQuery::Touch(int32_t node) {
  Node& n = nodes_[static_cast<size_t>(node)];
  if (n.stamp != stamp_) {
    n.stamp = stamp_;
    n.g = INFINITY;
    n.heapIndex = -1;
    n.parent = -1;
    touched_.push_back(node);
  }
  return n;
}

// A binary min-heap of open nodes over the query's buffers; each node is in it at most once and
// remembers where, so a cheaper route moves it up in place.
struct NavMeshQuery::OpenHeap {
  HeapEntry* items;
  Node* nodes;
  int32_t size = 0;

  void Place(int32_t index, HeapEntry e) {
    items[index] = e;
    nodes[e.node].heapIndex = index;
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
  void Push(int32_t node, float f) {
    const int32_t at = nodes[node].heapIndex;
    Up(at >= 0 ? at : size++, {f, node});
  }
  int32_t Pop() {
    const int32_t top = items[0].node;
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

int32_t NavMeshQuery::AStar(int32_t startPoly, Vector3 startPos, int32_t goalPoly, Vector3 goal,
                            int areaMask) {
  const NavMesh& mesh = *mesh_;
  touched_.clear();
  if (++stamp_ == 0) {
    for (Node& node : nodes_) node.stamp = 0;
    for (Entry& e : entries_) e.stamp = 0;
    stamp_ = 1;
  }
  const NavLink* links = mesh.links().data();
  const NavMesh::LinkTarget* targets = mesh.linkTargets().data();
  const NavPoly* polys = mesh.polys().data();
  const uint32_t mask = static_cast<uint32_t>(areaMask);
  const int32_t goalNode = static_cast<int32_t>(mesh.links().size());
  // With every area allowed the goal is known to be reachable (it is on the start's island), so
  // nothing behind a portal that is the only way into a part without the goal needs looking at.
  // With areas left out the search may not reach it, and its partial plan looks for the nearest
  // point reached anywhere.
  const bool skipBridges = (mask & mesh.areasPresent()) == mesh.areasPresent();
  Node* nodes = nodes_.data();
  OpenHeap open{heap_.data(), nodes};
  Node& target = Touch(goalNode);
  target.pos = goal;
  target.h = 0;
  // Leaves polygon `poly` (entered through portal `via`, seeing `from`) by each of its portals
  // but the one back to `back`; in the goal's polygon, walks on to the goal.
  View beyond;
  auto expand = [&](int32_t poly, int32_t via, int32_t back, const View& from) {
    ++expansions_;
    if (poly == goalPoly) {
      const float g = Reach(from, goal, goal, goal, beyond);
      if (g < target.g) {
        target.g = g;
        target.parent = via;
        open.Push(goalNode, g);
      }
      return;
    }
    const NavPoly& p = polys[poly];
    for (int32_t k = p.firstLink, e = p.firstLink + p.linkCount; k < e; ++k) {
      if (targets[k].to == back || !(targets[k].areaBit & mask)) continue;
      if (skipBridges && !bridges_.MayLeadTo(k, goalPoly)) continue;
      Node& n = Touch(k);
      // A portal's crossing point is fixed when it is first reached (where the straight line on
      // to the target crosses it), so its estimate never changes and a better parent can only
      // lower its cost: parents can never come round in a loop.
      if (n.g == INFINITY) {
        n.pos = PortalPoint(links[k], from.apex, goal);
        n.h = Flat(n.pos, goal);
        n.owner = poly;
      } else if (n.g <= from.apexG + Flat(from.apex, n.pos)) {
        continue;  // not even the straight way from the apex would be cheaper
      }
      const float g = Reach(from, n.pos, links[k].b, links[k].a, beyond);
      if (g >= n.g) continue;
      const Entry& into = entries_[static_cast<size_t>(targets[k].to)];
      if (into.stamp == stamp_ && into.g + Flat(into.pos, n.pos) <= g) continue;
      n.g = g;
      n.view = beyond;
      n.parent = via;
      // A portal already expanded and now reached more cheaply opens again.
      open.Push(k, g + n.h * kHeuristicScale);
    }
  };
  expand(startPoly, -1, -1, View{startPos, 0, startPos, startPos});
  Entry* entries = entries_.data();
  while (open.size > 0) {
    const int32_t cur = open.Pop();
    if (cur == goalNode) return target.parent;
    const Node& c = nodes[cur];
    // A polygon entered before at a point from which this crossing is no dearer to walk to
    // (polygons are convex) has nothing to gain from being entered here: whatever lies beyond,
    // the earlier entry reaches for no more. Most later entries into open floor are such.
    const int32_t poly = links[cur].to;
    Entry& entry = entries[poly];
    if (entry.stamp == stamp_) {
      if (entry.g + Flat(entry.pos, c.pos) <= c.g) continue;
    } else {
      entry = {c.pos, c.g, stamp_};
    }
    expand(poly, cur, c.owner, c.view);
  }
  return -2;
}

NavMeshQuery::Spot NavMeshQuery::NearestOnIsland(Vector3 goal, int island) const {
  const NavMesh& mesh = *mesh_;
  Spot best;
  float bestD2 = INFINITY;
  // Rings of growing radius until the best point found lies within the ring searched.
  for (float r = 4; best.poly < 0 || bestD2 > r * r; r *= 4) {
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
        best.poly = i;
        best.position = c;
      }
    });
    if (r > 1e6f) break;
  }
  if (best.poly >= 0) best.distance = std::sqrt(bestD2);
  return best;
}

int32_t NavMeshQuery::NearestReached(int32_t startPoly, Spot& end) const {
  // The search has touched every portal it can reach: end in the polygon behind one of them (or
  // the start's) whose floor comes nearest to the target, entered by the cheapest portal.
  const NavMesh& mesh = *mesh_;
  const Vector3 goal = end.position;
  Vector3 c = ClosestOnPoly(mesh, startPoly, goal);
  float bestD2 = (c - goal).sqrMagnitude(), bestG = 0;
  int32_t bestNode = -1;
  end.poly = startPoly;
  end.position = c;
  const int32_t goalNode = static_cast<int32_t>(mesh.links().size());
  for (int32_t k : touched_) {
    if (k == goalNode) continue;
    const Node& n = nodes_[static_cast<size_t>(k)];
    if (n.g == INFINITY) continue;
    const int32_t poly = mesh.links()[static_cast<size_t>(k)].to;
    c = ClosestOnPoly(mesh, poly, goal);
    const float d2 = (c - goal).sqrMagnitude();
    if (d2 < bestD2 || (d2 == bestD2 && bestNode >= 0 && n.g < bestG)) {
      bestD2 = d2;
      bestG = n.g;
      bestNode = k;
      end.poly = poly;
      end.position = c;
    }
  }
  end.distance = std::sqrt(bestD2);
  return bestNode;
}

NavMeshPathStatus NavMeshQuery::Search(const Spot& start, Spot& end, int areaMask) {
  const NavMesh& mesh = *mesh_;
  touched_.clear();
  route_.clear();
  expansions_ = 0;
  NavMeshPathStatus status = NavMeshPathStatus::PathComplete;
  // With every area allowed, islands tell at once whether the target can be reached, and where
  // the reachable point nearest to it lies.
  const uint32_t present = mesh.areasPresent();
  if ((static_cast<uint32_t>(areaMask) & present) == present &&
      mesh.island(start.poly) != mesh.island(end.poly)) {
    end = NearestOnIsland(end.position, mesh.island(start.poly));
    status = NavMeshPathStatus::PathPartial;
  }
  if (start.poly == end.poly) return status;
  int32_t last = AStar(start.poly, start.position, end.poly, end.position, areaMask);
  if (last == -2) {
    status = NavMeshPathStatus::PathPartial;
    last = NearestReached(start.poly, end);
  }
  for (int32_t k = last; k >= 0 && route_.size() <= touched_.size();
       k = nodes_[static_cast<size_t>(k)].parent) {
    route_.push_back(k);
  }
  std::reverse(route_.begin(), route_.end());
  return status;
}

int NavMeshQuery::PlanRoute(Vector3 from, Vector3 to, int areaMask, NavMeshPathStatus& status) {
  Sync();
  status = NavMeshPathStatus::PathInvalid;
  // Ends usually lie on the mesh already: look close by first, which touches one bucket,
  // and only then as far as the snap distance allows.
  const float snap = mesh_->settings().snapDistance;
  auto snapped = [&](Vector3 p) {
    std::optional<Spot> spot = Nearest(p, std::min(snap, 0.25f), areaMask);
    return spot ? spot : Nearest(p, snap, areaMask);
  };
  std::optional<Spot> start = snapped(from);
  std::optional<Spot> end = start ? snapped(to) : std::nullopt;
  if (!start || !end) {
    touched_.clear();
    return 0;
  }
  status = Search(*start, *end, areaMask);
  portals_.clear();
  const std::span<const NavLink> links = mesh_->links();
  for (int32_t k : route_) {
    const NavLink& l = links[static_cast<size_t>(k)];
    portals_.push_back({l.b, l.a});
  }
  // The buffer holds a corner per portal plus both ends: the most a route can have.
  int count = detail::StraightenPath(start->position, end->position, portals_, cornerBuffer_);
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

NavMeshHit NavMeshQuery::MoveAlongSurface(NavPolyRef startRef, Vector3 start, Vector3 end,
                                          int areaMask) {
  Sync();
  const NavMesh& mesh = *mesh_;
  NavMeshHit hit;
  int startPoly = mesh.Resolve(startRef);
  auto contains = [&](int i, Vector3 q) {
    const NavPoly& p = mesh.poly(i);
    return q.x >= p.minX - 1e-3f && q.x <= p.maxX + 1e-3f && q.z >= p.minZ - 1e-3f &&
           q.z <= p.maxZ + 1e-3f;
  };
  if (startPoly < 0 || !contains(startPoly, start)) {
    std::optional<Spot> found = Nearest(start, mesh.settings().snapDistance, areaMask);
    if (!found) return hit;
    startPoly = found->poly;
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
  Spot reached;
  reached.poly = poly;
  reached.position = {px, p.HeightAt(px, pz), pz};
  reached.distance = Vector3::Distance(reached.position, end);
  return HitAt(reached);
}

}  // namespace engine
