#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The font the renderer draws every text with.
inline constexpr const char* kTextFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Which characters a TrueType font has glyphs for, read from its character map
// (the Unicode subtables, formats 4 and 12). A character that maps to the font's
// "missing glyph" counts as not covered.
class FontCoverage {
 public:
  // Reads the font file; on failure returns none and says why in `error`.
  static std::optional<FontCoverage> Load(const std::filesystem::path& path, std::string& error);
  // Reads a font already in memory (the whole file).
  static std::optional<FontCoverage> FromBytes(std::string_view bytes, std::string& error);

  bool Covers(char32_t codePoint) const;
  std::size_t CoveredCount() const;

 private:
  // Inclusive ranges of covered code points, sorted and disjoint once loaded.
  std::vector<std::pair<char32_t, char32_t>> covered_;
};

// One character of a text that needs attention.
struct UncoveredCharacter {
  char32_t codePoint = 0;  // U+FFFD for a byte sequence that is not UTF-8
  bool invalidUtf8 = false;
};

// The characters of a UTF-8 text that `font` cannot draw, each reported once, in the
// order they first appear. Line breaks and tabs are layout, not glyphs, and are skipped.
std::vector<UncoveredCharacter> FindUncoveredCharacters(const FontCoverage& font,
                                                        std::string_view utf8);

// "U+0416 'Ж'" for messages.
std::string DescribeCodePoint(char32_t codePoint);

}  // namespace game
