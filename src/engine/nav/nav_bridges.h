#pragma once

#include <climits>
#include <cstdint>
#include <vector>

namespace engine {
class NavMesh;
}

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

}  // namespace engine::detail
