#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, NoKeysAndOneKey) {
  EXPECT_EQ(AnimationCurve{}.Evaluate(3), 0);
  AnimationCurve one{{2, 7, 5, 5}};
  for (float t : {-10.0f, 2.0f, 10.0f}) EXPECT_EQ(one.Evaluate(t), 7) << t;
}

TEST(AnimationCurve, HeldFlatOutsideTheKeysDespiteTangents) {
  AnimationCurve c{{1, 3, 10, 10}, {2, 5, -10, -10}};
  EXPECT_EQ(c.Evaluate(-100), 3);
  EXPECT_EQ(c.Evaluate(1), 3);
  EXPECT_EQ(c.Evaluate(2), 5);
  EXPECT_EQ(c.Evaluate(100), 5);
}

// Cubic Hermite reproduces a cubic exactly from its end values and slopes, so
// keys sampled from known cubics pin the evaluation, including the scaling of
// tangents by a segment length other than 1.
TEST(AnimationCurve, HermiteBetweenKeysUsesOutThenInTangents) {
  // 0..2 follows t^3 (slope 12 arriving at 2); 2..3 follows 8 + (t - 2)^3
  // (slope 0 leaving 2, slope 3 arriving at 3).
  AnimationCurve c{{0, 0, 0, 0}, {2, 8, 12, 0}, {3, 9, 3, 0}};
  const std::pair<float, float> cases[] = {{0.5f, 0.125f}, {1, 1},         {1.5f, 3.375f},
                                           {2, 8},         {2.5f, 8.125f}, {2.75f, 8.421875f}};
  for (auto [t, want] : cases) EXPECT_NEAR(c.Evaluate(t), want, 1e-4f) << t;
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  AnimationCurve c{{0, 1, 0, inf}, {1, 4, 0, 0}};
  EXPECT_EQ(c.Evaluate(0.99f), 1);
  EXPECT_EQ(c.Evaluate(1), 4);
}

TEST(AnimationCurve, PresetShapes) {
  AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 10);
  for (float t : {0.0f, 0.5f, 1.0f, 1.5f}) EXPECT_NEAR(lin.Evaluate(t), 5 * t, 1e-5f) << t;

  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // smoothstep: slow start

  AnimationCurve flat = AnimationCurve::Constant(0, 1, 3);
  EXPECT_EQ(flat.Evaluate(0.3f), 3);

  AnimationCurve backwards = AnimationCurve::Linear(2, 10, 0, 0);
  EXPECT_NEAR(backwards.Evaluate(1), 5, 1e-5f);
  EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 3).length(), 1);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesDuplicates) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(2, 20), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(1, 10), 1);
  EXPECT_EQ(c.AddKey(1, 99), -1);
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c.keys[2].time, 2);
  c.RemoveKey(1);
  c.RemoveKey(7);
  EXPECT_EQ(c.length(), 2);
}

TEST(AnimationCurve, SortKeysFixesKeysLoadedOutOfOrder) {
  AnimationCurve c;
  c.keys = {{1, 10}, {0, 0}, {2, 10}};
  c.SortKeys();
  EXPECT_EQ(c.Evaluate(0), 0);
  EXPECT_EQ(c.Evaluate(2), 10);
  EXPECT_NEAR(c.Evaluate(0.5f), 5, 1e-5f);  // flat tangents: smoothstep midpoint
}
