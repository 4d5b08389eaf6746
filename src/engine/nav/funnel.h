#pragma once

#include <span>

#include "engine/math/vector3.h"

namespace engine::detail {

// One opening of a corridor, seen by a traveller walking through it: its left and right ends.
struct Portal {
  Vector3 left, right;
};

// The funnel algorithm ("string pulling"): the shortest route from `start` to `end` through the
// portals in order, as its corners (start and end included). Works on the ground plane; corner
// heights come from the portal ends they bend around. Writes at most `out.size()` corners and
// returns how many the route has (a larger count means `out` was too small).
int StraightenPath(Vector3 start, Vector3 end, std::span<const Portal> portals,
                   std::span<Vector3> out);

}  // namespace engine::detail
