/*
 * Registers the image's enums and fields, and keeps fill amounts set through the setter within
 * range.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/data/register.h"

namespace engine {

ENGINE_REGISTER_ENUM(ImageType, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
ENGINE_REGISTER_ENUM(FillMethod, {{"Horizontal", FillMethod::Horizontal},
                                  {"Vertical", FillMethod::Vertical},
                                  {"Radial360", FillMethod::Radial360}});

ENGINE_REGISTER_COMPONENT(Image, "Image") {
  // The name fillAmount is bound to the m_FillAmount field itself, not to the clamping setter.
  t.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("fillAmount", &Image::m_FillAmount);
}

void Image::fillAmount(float value) {
  // NaN and infinity become 0, while 1.5 becomes 1; clamp alone would let a NaN through.
  m_FillAmount = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

}  // namespace engine
