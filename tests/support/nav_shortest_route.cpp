/*
 * Computes reference walks over a navigation mesh. The constructor samples the portals once, and
 * Length then searches those samples from either end polygon's outline, turns the cheapest chain
 * into the portals it crosses and has the funnel straighten it. The search arrays are members
 * reused by each call, so one object must not run two searches at once. The mesh is held by
 * reference and has to outlive the object.
 */
#include "support/nav_shortest_route.h"

#include "engine/nav/funnel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <utility>

namespace testing_support {

NavShortestRoute::NavShortestRoute(const engine::NavMesh& mesh, float spacing)
    : mesh_(mesh), polyPoints_(static_cast<size_t>(mesh.polyCount())) {
  // Every portal appears twice, once from each side: sample it from the side with the lower
  // polygon number.
  for (int p = 0; p < mesh.polyCount(); ++p) {
    for (const engine::NavLink& l : mesh.links(p)) {
      if (l.to < p) continue;
      const float length = std::hypot(l.b.x - l.a.x, l.b.z - l.a.z);
      // Taking off 1e-3 keeps rounding from adding a step: 1 m at a spacing of 0.2 gives 5 steps
      // and 6 points, even if the division lands just above 5. A portal of 0.5 m gets 3 steps, and
      // a very short one still gets both its ends.
      const int steps = std::max(1, static_cast<int>(std::ceil(length / spacing - 1e-3f)));
      for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        points_.push_back({l.a.x + (l.b.x - l.a.x) * t, l.a.z + (l.b.z - l.a.z) * t, p, l.to});
        // The same point index goes into both polygons' lists, and that is how the search passes
        // from one polygon to the other.
        polyPoints_[static_cast<size_t>(p)].push_back(static_cast<int>(points_.size()) - 1);
        polyPoints_[static_cast<size_t>(l.to)].push_back(static_cast<int>(points_.size()) - 1);
      }
    }
  }
}

float NavShortestRoute::Length(engine::Vector3 from, int fromPoly, engine::Vector3 to, int toPoly,
                               std::vector<engine::Vector3>* out) {
  if (fromPoly == toPoly) {
    if (out) *out = {from, to};
    return std::hypot(to.x - from.x, to.z - from.z);
  }
  const size_t n = points_.size();
  cost_.assign(n, INFINITY);
  done_.assign(n, 0);
  parent_.assign(n, -1);
  via_.assign(n, -1);
  // The straight line is never longer than the walk that remains, so a point's cost is final once
  // it is taken from the queue.
  auto estimate = [&](size_t i) { return std::hypot(to.x - points_[i].x, to.z - points_[i].z); };
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  for (int i : polyPoints_[static_cast<size_t>(fromPoly)]) {
    const Point& q = points_[static_cast<size_t>(i)];
    cost_[static_cast<size_t>(i)] = std::hypot(q.x - from.x, q.z - from.z);
    via_[static_cast<size_t>(i)] = fromPoly;
    open.push({cost_[static_cast<size_t>(i)] + estimate(static_cast<size_t>(i)), i});
  }
  float best = INFINITY;
  int last = -1;
  while (!open.empty()) {
    const auto [f, i] = open.top();
    open.pop();
    // The queue's smallest entry is a lower bound for all walks still open, so none of them can
    // beat best any more.
    if (f >= best) break;
    // A point is pushed again whenever its cost falls; the dearer, outdated entries are skipped
    // here.
    if (done_[static_cast<size_t>(i)]) continue;
    done_[static_cast<size_t>(i)] = 1;
    const Point& u = points_[static_cast<size_t>(i)];
    const float g = cost_[static_cast<size_t>(i)];
    for (int poly : {u.polyA, u.polyB}) {
      if (poly == toPoly && g + std::hypot(to.x - u.x, to.z - u.z) < best) {
        best = g + std::hypot(to.x - u.x, to.z - u.z);
        last = i;
      }
      for (int j : polyPoints_[static_cast<size_t>(poly)]) {
        if (done_[static_cast<size_t>(j)]) continue;
        const Point& v = points_[static_cast<size_t>(j)];
        const float c = g + std::hypot(v.x - u.x, v.z - u.z);
        if (c < cost_[static_cast<size_t>(j)]) {
          cost_[static_cast<size_t>(j)] = c;
          parent_[static_cast<size_t>(j)] = i;
          via_[static_cast<size_t>(j)] = poly;
          open.push({c + estimate(static_cast<size_t>(j)), j});
        }
      }
    }
  }
  // No sample on the goal polygon's outline was reached.
  if (last < 0) return -1;
  // The portals crossed, in order: at each point the walk leaves the polygon it came through.
  std::vector<int> chain;
  for (int i = last; i >= 0; i = parent_[static_cast<size_t>(i)]) chain.push_back(i);
  std::reverse(chain.begin(), chain.end());
  std::vector<engine::detail::Portal> portals;
  for (size_t k = 0; k < chain.size(); ++k) {
    const Point& u = points_[static_cast<size_t>(chain[k])];
    const int before = via_[static_cast<size_t>(chain[k])];
    // The polygon of the next leg, or the goal polygon after the last point. If the legs run
    // through polygons 2, 2, 5 and the goal is 7, the first point crosses nothing, the second goes
    // from 2 to 5 and the third from 5 to 7.
    const int after = k + 1 < chain.size() ? via_[static_cast<size_t>(chain[k + 1])] : toPoly;
    if (before == after) continue;
    for (const engine::NavLink& l : mesh_.links(before)) {
      const float ex = l.b.x - l.a.x, ez = l.b.z - l.a.z;
      const float len2 = ex * ex + ez * ez;
      const float t = len2 > 0 ? ((u.x - l.a.x) * ex + (u.z - l.a.z) * ez) / len2 : 0;
      // Two polygons may share more than one portal, so the point itself must lie on the link.
      // This cross product is the distance from the portal's line times the portal's length: for a
      // 2 m portal the limit is 0.005, or 2.5 mm off the line.
      const float off = std::fabs((u.x - l.a.x) * ez - (u.z - l.a.z) * ex);
      if (l.to == after && t >= -1e-3f && t <= 1 + 1e-3f && off <= 1e-3f * (1 + len2)) {
        portals.push_back({l.b, l.a});
        break;
      }
    }
  }
  std::vector<engine::Vector3> corners(portals.size() + 2);
  const int count = engine::detail::StraightenPath(from, to, portals, corners);
  corners.resize(static_cast<size_t>(std::min<int>(count, static_cast<int>(corners.size()))));
  if (out) *out = corners;
  // The smaller value wins, so the result can be less than the length of the corners handed out.
  return std::min(best, FlatLength(corners));
}

float FlatLength(const std::vector<engine::Vector3>& corners) {
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) {
    length += std::hypot(corners[i].x - corners[i - 1].x, corners[i].z - corners[i - 1].z);
  }
  return length;
}

}  // namespace testing_support
