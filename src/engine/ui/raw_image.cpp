/*
 * Registers Rect as a record and RawImage as a component on top of Graphic's fields, with uvRect
 * stored as a nested Rect.
 */
#include "engine/ui/raw_image.h"

#include "engine/data/register.h"
#include "engine/ui/sprite.h"

namespace engine {

ENGINE_REGISTER_RECORD(Rect, "Rect") {
  t.Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height);
}

ENGINE_REGISTER_COMPONENT(RawImage, "RawImage") {
  t.Base<Graphic>().Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

}  // namespace engine
