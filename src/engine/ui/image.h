#pragma once

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/image_geometry.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType {
  Simple,  // the sprite stretched (or fitted, with preserveAspect) over the rectangle
  Filled,  // only the part uncovered by fillAmount, along fillMethod
};

// A picture (or, without a sprite, a plain coloured rectangle).
class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // see FillMethod
  bool fillClockwise = true;
  // Keep the sprite's proportions inside the rectangle.
  bool preserveAspect = false;
  // The stored fill; use fillAmount() to read and write it.
  float m_FillAmount = 1;

  // 0..1: how much of a Filled image shows. Set values are clamped.
  float fillAmount() const { return m_FillAmount; }
  void fillAmount(float value);
};

}  // namespace engine
