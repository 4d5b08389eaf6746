/*
 * Checks a gradient that keeps colour keys and alpha keys in two separate lists, each blended
 * between its own neighbouring keys and held flat beyond its ends. With no keys in a list, colour
 * reads white and alpha reads opaque.
 */
#include "engine/math/gradient.h"

#include <gtest/gtest.h>

#include "support/expect_near.h"

using engine::Color;
using engine::Gradient;
using testing_support::ExpectNear;

TEST(Gradient, NoKeysIsWhite) {
  EXPECT_EQ(Gradient{}.Evaluate(0.5f), Color::white());
}

TEST(Gradient, ColourAndAlphaBlendSeparately) {
  Gradient g;
  g.colorKeys = {{Color::red(), 0}, {Color::blue(), 1}};
  g.alphaKeys = {{1, 0}, {0, 0.5f}};
  // At 0.25 the colour is a quarter of the way to blue, but alpha is already half way through its
  // shorter 0..0.5 span, hence 0.5.
  const std::pair<float, Color> cases[] = {
      {0, {1, 0, 0, 1}},          {0.25f, {0.75f, 0, 0.25f, 0.5f}},
      {0.5f, {0.5f, 0, 0.5f, 0}}, {0.75f, {0.25f, 0, 0.75f, 0}},  // alpha held after its last key
      {1, {0, 0, 1, 0}},
  };
  for (auto [t, want] : cases) {
    SCOPED_TRACE(t);
    ExpectNear(g.Evaluate(t), want);
  }
}

TEST(Gradient, HeldAtTheEndKeysAndBlendedInTheRightSegment) {
  Gradient g;
  g.colorKeys = {{Color::red(), 0.2f}, {Color::green(), 0.5f}, {Color::blue(), 0.8f}};
  ExpectNear(g.Evaluate(-1), Color::red());
  ExpectNear(g.Evaluate(0.1f), Color::red());
  ExpectNear(g.Evaluate(0.35f), {0.5f, 0.5f, 0, 1});
  ExpectNear(g.Evaluate(0.65f), {0, 0.5f, 0.5f, 1});
  ExpectNear(g.Evaluate(0.9f), Color::blue());
}

TEST(Gradient, AlphaComesOnlyFromAlphaKeys) {
  Gradient g;
  // The 0.1 alpha inside the colour key is ignored.
  g.colorKeys = {{Color{1, 1, 0, 0.1f}, 0}};
  ExpectNear(g.Evaluate(0.5f), {1, 1, 0, 1});
  g.alphaKeys = {{0.25f, 0.3f}};
  ExpectNear(g.Evaluate(0.9f), {1, 1, 0, 0.25f});
}

TEST(Gradient, SetKeysSortsThem) {
  Gradient g;
  g.SetKeys({{Color::blue(), 1}, {Color::red(), 0}}, {{0, 1}, {1, 0}});
  ExpectNear(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 0.5f});
}
