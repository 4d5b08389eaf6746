#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui/rect.h"

namespace engine {

struct Texture;

enum class FontFace : std::uint8_t { Regular, Bold, Italic, BoldItalic, Count };

// One character's picture in the atlas. Distances are pixels at the atlas's
// base size, measured from the pen on the baseline, y up.
struct Glyph {
  float advance = 0;                     // how far the pen moves on
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the picture's box (y0 below, y1 above)
  Rect uv;                               // the picture in the atlas texture (origin lower left)
  bool visible = false;                  // false for spaces
};

// The game's text font, DejaVu Sans in four faces, rasterised once into one
// texture: Latin with its accents (Spanish), Cyrillic (Russian), common
// punctuation. Texts of other sizes scale these pictures.
class FontAtlas {
 public:
  // The process's atlas, built on first use from the system's DejaVu fonts. A
  // missing font file leaves its face empty (texts in it draw nothing) and is
  // logged once.
  static const FontAtlas& Shared();
  // An atlas from font files in `folder` (DejaVuSans.ttf, DejaVuSans-Bold.ttf,
  // DejaVuSans-Oblique.ttf, DejaVuSans-BoldOblique.ttf) at `baseSize` pixels.
  static std::unique_ptr<FontAtlas> Build(const std::string& folder, float baseSize);
  ~FontAtlas();

  float baseSize() const { return baseSize_; }
  // Above and below the baseline, pixels at the base size (both positive).
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return ascent_ + descent_; }

  // The glyph of a character, else of '?' in that face, else none.
  const Glyph* Find(FontFace face, char32_t c) const;
  bool Covers(FontFace face, char32_t c) const;
  // A pixel of the texture that is fully white: plain shapes sample it.
  Rect whiteUv() const { return whiteUv_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  FontAtlas() = default;

  float baseSize_ = 0, ascent_ = 0, descent_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_[static_cast<int>(FontFace::Count)];
  Rect whiteUv_;
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
