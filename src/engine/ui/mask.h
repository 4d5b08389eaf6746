#pragma once

#include "engine/core/component.h"

namespace engine {

// Shows an element's children only inside its rectangle, and only as much
// as the element's own graphic is opaque: its colour's alpha fades all of
// them with it (0 hides them, and hidden children cannot be tapped). The HUD
// fades its controls in and out this way.
class Mask : public Component {
 public:
  // Whether the masking graphic itself is drawn.
  bool showMaskGraphic = true;
};

}  // namespace engine
