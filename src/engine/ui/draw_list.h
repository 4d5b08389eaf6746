#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "engine/ui/image_geometry.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/texture.h"

namespace engine {

class Canvas;
class Graphic;

// One visible element as the renderer draws it. Everything is worked out:
// the renderer needs no knowledge of layout, masks or tints.
struct UiDrawItem {
  enum class Kind { Image, RawImage, Text };
  Kind kind = Kind::Image;
  Ref<Graphic> graphic;  // the element, for the curious
  // The element's own rectangle (origin at its pivot, canvas units) and the
  // map from it to screen pixels; `quad` is that rectangle on screen.
  Rect localRect;
  Affine2D toScreen;
  ScreenQuad quad;
  // Final colour: the graphic's colour, its tint, and the fading of masks above it.
  Color color;
  // Drawing is cut to this screen rectangle (the masks above), when `clipped`.
  bool clipped = false;
  Rect clip;

  // Image: the sprite (none draws a plain rectangle of `color`), and the part
  // of `localRect` it covers (smaller than it with preserveAspect).
  std::shared_ptr<Sprite> sprite;
  Rect drawRect;
  bool filled = false;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;

  // Raw image.
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  // Text, its sizes in canvas units: multiply by `canvasScale` for pixels.
  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  float canvasScale = 1;
};

// A canvas's visible elements, in drawing order (first drawn first).
struct CanvasDrawList {
  Ref<Canvas> canvas;
  int sortingOrder = 0;
  float scaleFactor = 1;
  std::vector<UiDrawItem> items;
};

}  // namespace engine
