#pragma once

#include "engine/core/component.h"

namespace engine {

// Fades an element and everything below it together: every graphic in the
// group draws with its own alpha times the group's (and times the alphas of
// the groups above it). Unlike a Mask it neither clips nor stops taps: a group
// at 0.3 is faint but still works, which is what a player's "HUD opacity"
// setting wants.
class CanvasGroup : public Component {
 public:
  // 0..1; values outside are read as the nearest end.
  float alpha = 1;
};

}  // namespace engine
