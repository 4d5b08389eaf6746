#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace engine::detail {

// The portals of a mesh that are the only way into what lies behind them (the bridges of its
// graph of polygons: the door of a room with no other, the stair to an upper floor, the way into
// a corner between furniture). A search for a goal that is not behind such a portal never needs
// to go through it, whatever it would find there.
class NavBridges {
 public:
  // Works the bridges out for the mesh's current polygons.
  void Find(const NavMesh& mesh);

  // Whether what lies behind portal `link` could hold polygon `goalPoly`: false only for a
  // bridge with the goal on this side of it.
  bool MayLeadTo(int32_t link, int32_t goalPoly) const {
    const int32_t behind = behind_[static_cast<size_t>(link)];
    if (behind == kNone) return true;
    const size_t sub = static_cast<size_t>(behind >= 0 ? behind : ~behind);
    const int32_t at = enter_[static_cast<size_t>(goalPoly)];
    const bool inSubtree = at >= enter_[sub] && at < leave_[sub];
    return inSubtree == (behind >= 0);
  }

 private:
  static constexpr int32_t kNone = INT32_MIN;
  // A depth-first walk numbers the polygons in the order it enters them; the subtree of polygon
  // p is the polygons numbered [enter_[p], leave_[p]). Per portal, behind_ is kNone, or p when
  // p's subtree lies behind it, or ~p when all but p's subtree does.
  std::vector<int32_t> behind_, enter_, leave_;
  std::vector<int32_t> low_, parent_, next_, stack_;  // scratch of the walk
  std::vector<uint8_t> skipped_;
};

inline void NavBridges::Find(const NavMesh& mesh) {
  // Tarjan's walk: low_[p] is the earliest polygon p's subtree links back to; a tree link whose
  // child's subtree links back no earlier than the child itself is the only way into it. Kept
  // iterative (a stack of polygons and each one's next portal) so no mesh overflows the stack.
  const size_t polys = static_cast<size_t>(mesh.polyCount());
  const std::span<const NavLink> links = mesh.links();
  enter_.assign(polys, -1);
  leave_.assign(polys, -1);
  low_.assign(polys, 0);
  parent_.assign(polys, -1);
  next_.assign(polys, 0);
  skipped_.assign(polys, 0);
  int32_t clock = 0;
  auto open = [&](size_t p, int32_t from) {
    parent_[p] = from;
    enter_[p] = low_[p] = clock++;
    next_[p] = mesh.poly(static_cast<int>(p)).firstLink;
    stack_.push_back(static_cast<int32_t>(p));
  };
  for (size_t root = 0; root < polys; ++root) {
    if (enter_[root] >= 0) continue;
    stack_.clear();
    open(root, -1);
    while (!stack_.empty()) {
      const size_t u = static_cast<size_t>(stack_.back());
      const NavPoly& p = mesh.poly(static_cast<int>(u));
      if (next_[u] < p.firstLink + p.linkCount) {
        const size_t v = static_cast<size_t>(links[static_cast<size_t>(next_[u]++)].to);
        // The first portal back to the parent is the tree link itself; more portals to the
        // parent are other ways in.
        if (static_cast<int32_t>(v) == parent_[u] && !skipped_[u]) {
          skipped_[u] = 1;
        } else if (enter_[v] >= 0) {
          low_[u] = std::min(low_[u], enter_[v]);
        } else {
          open(v, static_cast<int32_t>(u));
        }
        continue;
      }
      leave_[u] = clock;
      stack_.pop_back();
      if (parent_[u] >= 0) {
        const size_t w = static_cast<size_t>(parent_[u]);
        low_[w] = std::min(low_[w], low_[u]);
      }
    }
  }
  behind_.assign(links.size(), kNone);
  for (int poly = 0; poly < mesh.polyCount(); ++poly) {
    const NavPoly& p = mesh.poly(poly);
    const size_t u = static_cast<size_t>(poly);
    for (int32_t k = p.firstLink; k < p.firstLink + p.linkCount; ++k) {
      const size_t v = static_cast<size_t>(links[static_cast<size_t>(k)].to);
      if (parent_[v] == poly && low_[v] > enter_[u]) {
        behind_[static_cast<size_t>(k)] = static_cast<int32_t>(v);
      } else if (parent_[u] == static_cast<int32_t>(v) && low_[u] > enter_[v]) {
        behind_[static_cast<size_t>(k)] = ~static_cast<int32_t>(u);
      }
    }
  }
}

}  // namespace engine::detail
