#pragma once

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "engine/ui/texture.h"

namespace engine {

// A texture shown as it is, such as the picture of the mini map's camera.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  // The part of the texture shown (fractions, origin lower left); moving it
  // scrolls the picture.
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
