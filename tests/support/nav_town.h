#pragma once

#include "engine/nav/nav_build_input.h"

namespace testing_support {

// A town for navigation tests and benchmarks: streets round `cols` x `rows` buildings of
// 30 m x 20 m (16 m streets east-west, 15 m north-south), each with 0.3 m walls, two doors, a
// partition with a doorway and some furniture; the building in the second column of the second
// row has an upper floor reached by a stair. Parked cars (some at an angle) stand in the streets.
// The benchmark town is 4 x 3: 200 m x 120 m.
struct NavTown {
  engine::NavBuildInput input;
  float width = 0, depth = 0;  // of the street floor, from (0, 0)
  float upperFloor = 3.2f;
  float upperX0 = 0, upperZ0 = 0;  // the two-floor building's corner (none: both zero)
};

NavTown MakeNavTown(int cols = 4, int rows = 3);

}  // namespace testing_support
