#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// Where the lines of a text sit in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A text label. "\n" breaks lines; the renderer wraps longer lines at the
// rectangle's width. Sizes are in canvas units, so the text scales with the
// canvas.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;

  Text() { raycastTarget = false; }  // labels rarely want to catch taps
};

}  // namespace engine
