/*
 * Reads a TrueType character map into sorted ranges of code points and tests UTF-8 texts against
 * them. FromBytes finds the map, picks one Unicode subtable, lets the reader for its format fill
 * the ranges, then sorts and merges them, which Covers and CoveredCount rely on. Every read of the
 * font goes through one Reader whose `ok` flag stays false after the first read out of bounds, so
 * the parsing code can do several reads and test once.
 */
#include "game/localisation/font_coverage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace game {

namespace {

// Big-endian reads that fail softly: a truncated font gives none, not a crash.
struct Reader {
  std::string_view bytes;
  bool ok = true;

  std::uint32_t Read(std::size_t offset, std::size_t width) {
    // Compared by subtraction, since `offset + width` could wrap around. With 10 bytes, offset 8
    // and width 4, 10 - 8 = 2 is less than 4 and the read fails.
    if (offset > bytes.size() || bytes.size() - offset < width) {
      ok = false;
      return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
  }
  std::uint16_t U16(std::size_t offset) { return static_cast<std::uint16_t>(Read(offset, 2)); }
  std::uint32_t U32(std::size_t offset) { return Read(offset, 4); }
};

using Ranges = std::vector<std::pair<char32_t, char32_t>>;

// Joins only with the last range, so characters added one by one in rising order collapse into a
// single range. Anything out of order is left for the merge in FromBytes.
void Add(Ranges& out, char32_t first, char32_t last) {
  if (!out.empty() && out.back().second + 1 == first) {
    out.back().second = last;
  } else {
    out.emplace_back(first, last);
  }
}

// Format 4 keeps its segments in four parallel arrays of 16-bit values: ends, starts, deltas and
// range offsets. The count is stored doubled, hence the division, and the extra 2 in `starts`
// steps over a padding word after the ends.
void ReadFormat4(Reader& font, std::size_t table, Ranges& out) {
  const std::size_t segments = font.U16(table + 6) / 2;
  const std::size_t ends = table + 14;
  const std::size_t starts = ends + 2 * segments + 2;
  const std::size_t deltas = starts + 2 * segments;
  const std::size_t rangeOffsets = deltas + 2 * segments;
  for (std::size_t s = 0; s < segments && font.ok; ++s) {
    const std::uint32_t end = font.U16(ends + 2 * s);
    const std::uint32_t start = font.U16(starts + 2 * s);
    const std::uint16_t delta = font.U16(deltas + 2 * s);
    const std::size_t rangeOffsetAt = rangeOffsets + 2 * s;
    const std::uint16_t rangeOffset = font.U16(rangeOffsetAt);
    if (start > end) continue;
    // The counter is 32 bits wide so that a segment ending at 0xFFFF finishes; a 16-bit one would
    // wrap to 0 and never pass `end`.
    for (std::uint32_t c = start; c <= end && font.ok; ++c) {
      std::uint16_t glyph = 0;
      if (rangeOffset == 0) {
        // The sum is taken modulo 65536, which lets a delta act as a negative number: 0x41 +
        // 0xFFE3 = 0x10024, cut to glyph 0x24.
        glyph = static_cast<std::uint16_t>(c + delta);
      } else {
        // The range offset counts bytes from the place where it is itself stored, so the address
        // starts at `rangeOffsetAt`. A raw 0 is the missing glyph and must not have the delta
        // added, or it would look like a real one.
        const std::uint16_t raw = font.U16(rangeOffsetAt + rangeOffset + 2 * (c - start));
        if (raw != 0) glyph = static_cast<std::uint16_t>(raw + delta);
      }
      // 0xFFFF is the end marker of the segment list and not a character.
      if (glyph != 0 && c != 0xFFFF) Add(out, c, c);
    }
  }
}

void ReadFormat12(Reader& font, std::size_t table, Ranges& out) {
  const std::uint32_t groups = font.U32(table + 12);
  for (std::uint32_t g = 0; g < groups && font.ok; ++g) {
    // Groups follow a 16-byte header and take 12 bytes each: first character, last character,
    // glyph of the first. Glyphs rise with the characters inside a group.
    const std::size_t at = table + 16 + 12 * static_cast<std::size_t>(g);
    const std::uint32_t start = font.U32(at);
    const std::uint32_t end = std::min<std::uint32_t>(font.U32(at + 4), 0x10FFFF);
    const std::uint32_t glyph = font.U32(at + 8);
    if (!font.ok || start > end) continue;
    // Only the first character of a group can land on the missing glyph.
    const std::uint32_t first = glyph == 0 ? start + 1 : start;
    // A group of one character on glyph 0 gives `first` = `end` + 1 and adds nothing.
    if (first <= end) Add(out, first, end);
  }
}

// The next code point of `text` at `i`, advancing `i`; none for a broken sequence
// (then `i` moves past one byte).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    // A continuation byte without a lead, or a byte from 0xF8 up, cannot begin a sequence.
    ++i;
    return std::nullopt;
  }
  // The text ends inside the sequence; checked before the loop reads the following bytes.
  if (text.size() - i < length) {
    ++i;
    return std::nullopt;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  // Smallest value that needs each length, indexed by length. The bytes C0 AF decode to 0x2F,
  // below 0x80 for length 2, so this overlong form is refused, as are surrogates and values past
  // 0x10FFFF.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += length;
  return value;
}

}  // namespace

std::optional<FontCoverage> FontCoverage::Load(const std::filesystem::path& path,
                                               std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path.string() + ": cannot be read";
    return std::nullopt;
  }
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::optional<FontCoverage> font = FromBytes(bytes, error);
  if (!font) error = path.string() + ": " + error;
  return font;
}

std::optional<FontCoverage> FontCoverage::FromBytes(std::string_view bytes, std::string& error) {
  Reader font{bytes};
  // The table directory has its count at byte 4 and 16-byte records from byte 12, each with the
  // tag first and the table's offset 8 bytes in.
  const std::uint16_t tableCount = font.U16(4);
  std::size_t cmap = 0;
  for (std::size_t t = 0; t < tableCount && font.ok; ++t) {
    const std::size_t record = 12 + 16 * t;
    if (font.Read(record, 4) == 0x636D6170u /* "cmap" */) cmap = font.U32(record + 8);
  }
  if (!font.ok || cmap == 0) {
    error = "not a TrueType font with a character map";
    return std::nullopt;
  }
  // Prefer the full Unicode map (format 12); the BMP map (format 4) otherwise.
  std::size_t best = 0;
  int bestRank = 0;
  const std::uint16_t subtables = font.U16(cmap + 2);
  for (std::size_t s = 0; s < subtables && font.ok; ++s) {
    const std::size_t record = cmap + 4 + 8 * s;
    const std::uint16_t platform = font.U16(record);
    const std::uint16_t encoding = font.U16(record + 2);
    const std::size_t table = cmap + font.U32(record + 4);
    const std::uint16_t format = font.U16(table);
    // Platform 0 is Unicode; on platform 3 (Windows), encoding 1 is the BMP and 10 the full range.
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    if (!unicode || !font.ok) continue;
    const int rank = format == 12 ? 2 : format == 4 ? 1 : 0;
    // Strictly greater, so the first subtable of the best format wins. Other formats have rank 0
    // and are not chosen.
    if (rank > bestRank) {
      bestRank = rank;
      best = table;
    }
  }
  FontCoverage coverage;
  if (bestRank == 2) ReadFormat12(font, best, coverage.covered_);
  if (bestRank == 1) ReadFormat4(font, best, coverage.covered_);
  // Tested after the ranges are read as well, so a map cut short is refused as a whole and does
  // not pass for a font with fewer characters.
  if (!font.ok || bestRank == 0) {
    error = "the character map has no readable Unicode table";
    return std::nullopt;
  }
  // Merge into disjoint, sorted ranges so that lookups can bisect.
  std::sort(coverage.covered_.begin(), coverage.covered_.end());
  Ranges merged;
  for (const auto& [first, last] : coverage.covered_) {
    // Ranges that overlap or touch become one: 0x41-0x5A and 0x5B-0x60 give 0x41-0x60. The maximum
    // keeps the longer end when one range lies inside another.
    if (!merged.empty() && first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, last);
    } else {
      merged.emplace_back(first, last);
    }
  }
  coverage.covered_ = std::move(merged);
  return coverage;
}

bool FontCoverage::Covers(char32_t codePoint) const {
  // Finds the first range starting after the character; only the one before it can contain it.
  // With 0x20-0x7E and 0xA0-0xFF, 0x80 leads back to the first range, whose end is too low.
  const auto after = std::upper_bound(
      covered_.begin(), covered_.end(), codePoint,
      [](char32_t c, const std::pair<char32_t, char32_t>& range) { return c < range.first; });
  return after != covered_.begin() && codePoint <= std::prev(after)->second;
}

std::size_t FontCoverage::CoveredCount() const {
  std::size_t count = 0;
  // Correct only for disjoint ranges; an overlap would be counted twice.
  for (const auto& [first, last] : covered_) count += last - first + 1;
  return count;
}

std::vector<UncoveredCharacter> FindUncoveredCharacters(const FontCoverage& font,
                                                        std::string_view utf8) {
  std::vector<UncoveredCharacter> found;
  const auto seen = [&](const UncoveredCharacter& c) {
    return std::any_of(found.begin(), found.end(), [&](const UncoveredCharacter& f) {
      return f.codePoint == c.codePoint && f.invalidUtf8 == c.invalidUtf8;
    });
  };
  // No step in the loop header: NextCodePoint moves `i` by at least one byte even on broken input,
  // so the loop ends.
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> codePoint = NextCodePoint(utf8, i);
    UncoveredCharacter c;
    if (!codePoint) {
      // All broken sequences share this value and are reported once together. The flag keeps them
      // apart from a genuine U+FFFD in the text.
      c = {0xFFFD, true};
    } else if (*codePoint == '\n' || *codePoint == '\r' || *codePoint == '\t' ||
               font.Covers(*codePoint)) {
      continue;
    } else {
      c = {*codePoint, false};
    }
    if (!seen(c)) found.push_back(c);
  }
  return found;
}

std::string DescribeCodePoint(char32_t codePoint) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(codePoint));
  std::string text = number;
  // Control characters and values beyond Unicode get the number alone, as they cannot be shown
  // usefully in a message.
  if (codePoint < 0x20 || codePoint == 0x7F || codePoint > 0x10FFFF) return text;
  std::string utf8;
  if (codePoint < 0x80) {
    utf8 += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    // For U+0416, 0x416 >> 6 = 0x10 gives D0 and the low six bits 0x16 give 96.
    utf8 += static_cast<char>(0xC0 | (codePoint >> 6));
    utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (codePoint >> 12));
    utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (codePoint >> 18));
    utf8 += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return text + " '" + utf8 + "'";
}

}  // namespace game
