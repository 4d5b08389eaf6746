#pragma once

#include "engine/core/component.h"

namespace engine {

// Changes how the static colliders of its object and the objects below it enter the mesh build.
// Moving scenery such as door leaves is left out with `ignoreFromBuild` and handled by carving
// obstacles instead.
class NavMeshModifier : public Component {
 public:
  bool ignoreFromBuild = false;  // leave these colliders out of the mesh altogether
  bool overrideArea = false;     // give the floors on them `area` instead of area 0
  int area = 0;                  // area type 0..31
};

}  // namespace engine
