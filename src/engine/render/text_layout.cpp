/*
 * Turns UTF-8 text into positioned glyph rectangles. LayoutText decodes the bytes, splits the
 * characters into lines while adding up their advances, then places the block vertically and each
 * line horizontally, with y pointing up. The widths measured while breaking are reused for
 * alignment, so both stages must advance by the same amounts.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

namespace engine {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
  // Smallest code point that needs the given number of extra bytes. The bytes C0 80 decode to 0,
  // below 0x80, and are rejected as overlong.
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  std::vector<char32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
      extra = 1;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      c = b & 0x07;
    }
    // A stray continuation byte matches no lead pattern, leaves `extra` at 0 and fails here, as
    // does a sequence cut off by the end of the text.
    bool ok = extra > 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = (n & 0xC0) == 0x80;
      // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 41 = 233,
      // which is U+00E9.
      c = (c << 6) | (n & 0x3F);
    }
    // Overlong forms and surrogates are as malformed as a broken sequence.
    if (!ok || c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // Skipping one byte keeps a valid character that follows a broken lead: E2 41 gives U+FFFD
      // and then 'A'.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

namespace {

struct Line {
  std::vector<char32_t> chars;
  float width = 0;
};

}  // namespace

TextLayout LayoutText(const FontAtlas& font, std::string_view utf8, const Rect& box,
                      const TextStyle& style) {
  TextLayout out;
  float scale = style.size / font.baseSize();
  auto advance = [&](char32_t c) {
    const Glyph* g = font.Find(style.face, c);
    return g ? g->advance * scale : 0.0f;
  };
  bool wrap = style.wrap && box.width > 0;

  std::vector<Line> lines(1);
  std::vector<char32_t> text = DecodeUtf8(utf8);
  size_t i = 0;
  // Words never include the newline, so it is handled on its own pass. Empty text gives one line,
  // and "a\n" gives two, the second empty.
  while (i <= text.size()) {
    if (i == text.size() || text[i] == U'\n') {
      if (i < text.size()) lines.emplace_back();
      ++i;
      continue;
    }
    // The next word with the spaces before it.
    size_t end = i;
    while (end < text.size() && text[end] == U' ') ++end;
    while (end < text.size() && text[end] != U' ' && text[end] != U'\n') ++end;
    float w = 0;
    for (size_t k = i; k < end; ++k) w += advance(text[k]);
    Line* line = &lines.back();
    // With letters and spaces 1 wide and a box of 5, "abc def" holds 3, and " def" would make 7,
    // so "def" starts a new line without its space.
    if (wrap && line->width + w > box.width && !line->chars.empty()) {
      // Start a new line with the word, dropping the spaces at the break.
      while (i < end && text[i] == U' ') w -= advance(text[i++]);
      lines.emplace_back();
      line = &lines.back();
    }
    for (size_t k = i; k < end; ++k) {
      float a = advance(text[k]);
      // A line takes at least one character, so a box narrower than a letter still makes progress.
      // Spaces may hang over the edge.
      if (wrap && line->width + a > box.width && !line->chars.empty() && text[k] != U' ') {
        lines.emplace_back();  // a word longer than the box breaks between letters
        line = &lines.back();
      }
      line->chars.push_back(text[k]);
      line->width += a;
    }
    i = end;
  }

  float lineStep = font.lineHeight() * scale * style.lineSpacing;
  // Line spacing applies between lines only: three lines of height 10 at spacing 1.5 take 2 * 15 +
  // 10 = 40.
  float blockHeight = lineStep * static_cast<float>(lines.size() - 1) + font.lineHeight() * scale;
  float top = box.yMax();
  // A block taller than the box sticks out equally above and below.
  if (style.vertical == VerticalAlign::Middle) top = box.yMax() - (box.height - blockHeight) * 0.5f;
  if (style.vertical == VerticalAlign::Lower) top = box.yMin() + blockHeight;

  out.lineCount = static_cast<int>(lines.size());
  bool first = true;
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float x = box.xMin();
    if (style.horizontal == HorizontalAlign::Center) x += (box.width - line.width) * 0.5f;
    if (style.horizontal == HorizontalAlign::Right) x += box.width - line.width;
    float lineTop = top - lineStep * static_cast<float>(l);
    float baseline = lineTop - font.ascent() * scale;
    Rect lineBox{x, lineTop - font.lineHeight() * scale, line.width, font.lineHeight() * scale};
    if (first) {
      out.bounds = lineBox;
      first = false;
    } else {
      // Lines run downwards, so the first sets the top and the current one the bottom.
      out.bounds =
          Rect::MinMax(Vector2{std::min(out.bounds.xMin(), lineBox.xMin()), lineBox.yMin()},
                       Vector2{std::max(out.bounds.xMax(), lineBox.xMax()), out.bounds.yMax()});
    }
    for (char32_t c : line.chars) {
      const Glyph* g = font.Find(style.face, c);
      // A character without a glyph takes no width, matching `advance` above.
      if (!g) continue;
      if (g->visible)
        out.glyphs.push_back({Rect::MinMax({x + g->x0 * scale, baseline + g->y0 * scale},
                                           {x + g->x1 * scale, baseline + g->y1 * scale}),
                              g->uv});
      x += g->advance * scale;
    }
  }
  return out;
}

}  // namespace engine
