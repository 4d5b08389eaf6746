/*
 * Checks float colours, their conversion to and from bytes, blending, and the # hex notation.
 * Float channels may leave 0..1 and are only clamped on the way to bytes or by the limited blend
 * factor. Blends cover alpha like the other channels.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include "support/expect_near.h"

using engine::Color;
using engine::Color32;
using testing_support::ExpectNear;

TEST(Color, AggregateDefaultsToOpaque) {
  EXPECT_EQ(Color{}, Color::black());
  EXPECT_EQ((Color{1, 0.5f, 0}.a), 1.0f);
  EXPECT_EQ(Color::clear().a, 0.0f);
}

TEST(Color, BytesRoundTripThroughFloats) {
  ExpectNear(Color::FromBytes(255, 128, 0), {1, 128 / 255.0f, 0, 1});
  for (int v = 0; v < 256; ++v) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    auto b = static_cast<uint8_t>(v);
    Color32 c32{b, b, b, b};
    ASSERT_EQ(Color32::FromColor(c32.ToColor()), c32) << v;
  }
}

TEST(Color, ToBytesClampsAndRounds) {
  // 0.5 * 255 is 127.5, which rounds up to 128; cutting off the fraction would give 127.
  EXPECT_EQ(Color32::FromColor({-0.5f, 1.5f, 0.5f, 1}), (Color32{0, 255, 128, 255}));
}

TEST(Color, LerpClampsTAndLerpUnclampedDoesNot) {
  ExpectNear(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
  ExpectNear(Color::Lerp(Color::clear(), Color::white(), 0.25f), {0.25f, 0.25f, 0.25f, 0.25f});
  // Alpha stays 1 because both ends are opaque, while the other channels run on to 2.
  ExpectNear(Color::LerpUnclamped(Color::black(), Color::white(), 2), {2, 2, 2, 1});
}

TEST(Color, HtmlNotation) {
  const std::pair<const char*, Color> good[] = {
      {"#FF8000", Color::FromBytes(255, 128, 0)},
      {"#ff800080", Color::FromBytes(255, 128, 0, 128)},
      {"#000000", Color::black()},
  };
  for (auto& [text, want] : good) {
    auto c = Color::FromHtml(text);
    ASSERT_TRUE(c.has_value()) << text;
    ExpectNear(*c, want);
  }
  for (const char* bad : {"", "FF8000", "#FF80", "#GG0000", "#FF80001", "#FF8000 "})
    EXPECT_FALSE(Color::FromHtml(bad).has_value()) << bad;
  EXPECT_EQ(Color::FromBytes(18, 52, 86, 120).ToHtml(), "#12345678");
}
