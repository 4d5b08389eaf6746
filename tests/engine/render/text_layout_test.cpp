/*
 * Checks the font atlas, the text layout built on it and the UTF-8 decoder, using the shared atlas
 * rather than a made-up font. Because glyph widths come from that font, the layout tests assert
 * bounds, line counts and alignment within small tolerances instead of exact glyph positions. The
 * y axis points up, so the top of a box is its yMax.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include "engine/render/font_atlas.h"

namespace {

using namespace engine;

TEST(FontAtlas, CoversTheGameLanguages) {
  const FontAtlas& font = FontAtlas::Shared();
  for (char32_t c : {U'A', U'z', U'é', U'ñ', U'¿', U'Ж', U'ё', U'Я', U'—', U'…', U'№'})
    for (int f = 0; f < static_cast<int>(FontFace::Count); ++f)
      EXPECT_TRUE(font.Covers(static_cast<FontFace>(f), c)) << "U+" << std::hex << int(c);
  // Covers and Find differ for a missing character: Covers says no, while Find still returns a
  // glyph to draw.
  EXPECT_FALSE(font.Covers(FontFace::Regular, U'日'));
  EXPECT_NE(font.Find(FontFace::Regular, U'日'), nullptr) << "falls back to '?'";
}

TEST(TextLayout, LongLinesWrapAtSpacesInsideTheBox) {
  const FontAtlas& font = FontAtlas::Shared();
  Rect box{100, 100, 150, 200};
  TextStyle style;
  style.size = 20;
  TextLayout t = LayoutText(font, "the quick brown fox jumps over the lazy dog", box, style);
  EXPECT_GE(t.lineCount, 3);
  for (const PlacedGlyph& g : t.glyphs) {
    EXPECT_GE(g.rect.xMin(), box.xMin() - 1);
    EXPECT_LE(g.rect.xMax(), box.xMax() + 1);
    EXPECT_LE(g.rect.yMax(), box.yMax() + 1) << "lines start at the top";
  }
  TextStyle noWrap = style;
  noWrap.wrap = false;
  EXPECT_EQ(LayoutText(font, "the quick brown fox jumps over the lazy dog", box, noWrap).lineCount,
            1);
  // The empty line between the two breaks counts, giving "one", "two", "" and "four".
  EXPECT_EQ(LayoutText(font, "one\ntwo\n\nfour", box, style).lineCount, 4);
}

TEST(TextLayout, AWordWiderThanTheBoxBreaksBetweenLetters) {
  const FontAtlas& font = FontAtlas::Shared();
  TextStyle style;
  style.size = 20;
  // The word has no spaces, so the 60 unit width can only be met by breaking inside it.
  TextLayout t = LayoutText(font, "Достопримечательность", {0, 0, 60, 100}, style);
  EXPECT_GE(t.lineCount, 3);
  // The box ends at x = 60, and one unit is allowed for rounding.
  for (const PlacedGlyph& g : t.glyphs) EXPECT_LE(g.rect.xMax(), 61);
}

TEST(TextLayout, AlignmentPlacesTheBlock) {
  const FontAtlas& font = FontAtlas::Shared();
  Rect box{0, 0, 400, 200};
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
    // Read only in the centred case; -1 fills the other two, which compare the block's edges with
    // the box instead.
    float centreX, centreY;
  } cases[] = {
      {HorizontalAlign::Center, VerticalAlign::Middle, 200, 100},
      {HorizontalAlign::Right, VerticalAlign::Lower, -1, -1},
      {HorizontalAlign::Left, VerticalAlign::Upper, -1, -1},
  };
  for (const Case& c : cases) {
    TextStyle style;
    style.size = 24;
    style.horizontal = c.h;
    style.vertical = c.v;
    TextLayout t = LayoutText(font, "Hola, ¿qué tal?", box, style);
    if (c.h == HorizontalAlign::Center) {
      EXPECT_NEAR(t.bounds.center().x, c.centreX, 1);
      EXPECT_NEAR(t.bounds.center().y, c.centreY, 1);
    }
    if (c.h == HorizontalAlign::Right) {
      EXPECT_NEAR(t.bounds.xMax(), 400, 0.5f);
      EXPECT_NEAR(t.bounds.yMin(), 0, 0.5f);
    }
    if (c.h == HorizontalAlign::Left) {
      EXPECT_NEAR(t.bounds.xMin(), 0, 0.5f);
      EXPECT_NEAR(t.bounds.yMax(), 200, 0.5f);
    }
  }
}

TEST(TextLayout, Utf8Decoding) {
  // The four characters take 1, 2, 3 and 4 bytes, so each sequence length is decoded once.
  EXPECT_EQ(DecodeUtf8("aЖ€😀"), (std::vector<char32_t>{U'a', U'Ж', U'€', U'😀'}));
  // Broken, truncated, overlong and surrogate sequences each give one U+FFFD per bad byte.
  EXPECT_EQ(DecodeUtf8("\xFF"
                       "a"),
            (std::vector<char32_t>{0xFFFD, U'a'}));
  // D0 opens a two-byte sequence, but the text ends there.
  EXPECT_EQ(DecodeUtf8("\xD0"), (std::vector<char32_t>{0xFFFD}));
  // C0 AF is an overlong form of '/', so both bytes are replaced.
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
  // ED A0 80 would decode to the surrogate U+D800. Only the first result is compared.
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80").front(), char32_t{0xFFFD});
}

}  // namespace
