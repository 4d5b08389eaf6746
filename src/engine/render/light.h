#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

// The sun: light from one direction, the object's forward (+z), over the
// whole world. The brightest enabled one lights the scene.
class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
