#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/font_atlas.h"
#include "engine/ui/rect.h"

namespace engine {

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Upper, Middle, Lower };

struct TextStyle {
  float size = 14;  // pixels from line to line before lineSpacing
  FontFace face = FontFace::Regular;
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Upper;
  float lineSpacing = 1;  // multiplies the distance between lines
  bool wrap = true;       // break lines at the box's width
};

struct PlacedGlyph {
  Rect rect;  // where the picture goes, in the box's space (y up)
  Rect uv;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  int lineCount = 0;
  Rect bounds;  // the union of the lines' boxes (advance wide, line high)
};

// Places the glyphs of a UTF-8 text in `box`: "\n" breaks lines, longer lines
// break at spaces (a word wider than the box alone breaks between letters),
// then the block is aligned. Lines below the box still show: no text is lost
// because an author measured the box short. A byte sequence that is not
// UTF-8 draws as '?'.
TextLayout LayoutText(const FontAtlas& font, std::string_view utf8, const Rect& box,
                      const TextStyle& style);

// Decodes UTF-8; malformed bytes become U+FFFD one byte at a time.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
