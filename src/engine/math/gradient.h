#pragma once

#include <vector>

#include "engine/math/color.h"

namespace engine {

// `time` is the key's place along the gradient, 0..1.
struct GradientColorKey {
  Color color;
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

// A colour ramp. Colour (rgb) and alpha have their own keys, so fading and tinting
// are authored separately; each is blended linearly between its neighbouring keys
// and held at the first and last key outside them.
//
// Keys must be in increasing time order for Evaluate; data that sets the lists
// directly calls SortKeys() once after loading.
class Gradient {
 public:
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;

  // Colour at `time`. Without colour keys the colour is white; without alpha keys
  // the alpha is 1. The alpha of the colour keys' colours is not used.
  Color Evaluate(float time) const;

  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  void SortKeys();
};

}  // namespace engine
