/*
 * Pins down the scalar helpers of Mathf where implementations tend to differ: ties in rounding,
 * out-of-range conversions, wrapping of negatives, empty ranges and zero time steps. Most tests
 * walk a table of inputs with the expected result last and stream the input on failure, so the
 * failing row can be found. The two SmoothDamp tests instead run a simulation, because that
 * function carries its state from call to call through the velocity argument.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <limits>

using engine::Mathf;

namespace {

struct Case {
  float a, b, expected;
};

}  // namespace

// Ties go to the even neighbour, so 0.5 gives 0 but 1.5 gives 2, and 2.5 falls back to 2. Rounding
// halves away from zero would fail on 0.5, 2.5 and their negatives.
TEST(Mathf, RoundToIntSendsHalvesToTheEvenNeighbour) {
  const std::pair<float, int> cases[] = {
      {0.5f, 0},   {1.5f, 2},   {2.5f, 2}, {3.5f, 4}, {-0.5f, 0},  {-1.5f, -2},
      {-2.5f, -2}, {-3.5f, -4}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.0f, 0},
  };
  for (auto [v, want] : cases) {
    EXPECT_EQ(Mathf::RoundToInt(v), want) << v;
    EXPECT_EQ(Mathf::Round(v), static_cast<float>(want)) << v;
  }
}

// Converting a float that does not fit an int is undefined in C++, so the helpers must check the
// range before the cast. Too large gives the maximum, too small the minimum, and NaN gives 0.
TEST(Mathf, IntegerConversionsSaturateInsteadOfOverflowing) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  EXPECT_EQ(Mathf::RoundToInt(1e20f), kMax);
  EXPECT_EQ(Mathf::RoundToInt(-1e20f), kMin);
  EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), kMax);
  EXPECT_EQ(Mathf::CeilToInt(Mathf::NegativeInfinity), kMin);
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mathf, FloorAndCeilGoTowardsMinusAndPlusInfinity) {
  const std::tuple<float, int, int> cases[] = {
      {1.2f, 1, 2}, {-1.2f, -2, -1}, {-0.5f, -1, 0}, {3.0f, 3, 3}, {-3.0f, -3, -3}};
  for (auto [v, floor, ceil] : cases) {
    EXPECT_EQ(Mathf::FloorToInt(v), floor) << v;
    EXPECT_EQ(Mathf::CeilToInt(v), ceil) << v;
  }
}

// The result lies in [0, length): the length itself wraps to 0, and -370 with length 360 gains two
// turns to become 350. A bare fmod would keep the sign and return -10.
TEST(Mathf, RepeatWrapsNegativesIntoTheRange) {
  const Case cases[] = {{-1, 3, 2},      {7, 3, 1},          {3, 3, 0},        {-3, 3, 0},
                        {0.5f, 1, 0.5f}, {-0.25f, 1, 0.75f}, {-370, 360, 350}, {725, 360, 5}};
  for (auto c : cases) EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-4f) << c.a;
}

// The wave repeats after twice the length. With length 2, an input of 3 is one past the peak and
// returns 1, and -1 mirrors to 1.
TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
  const Case cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1},
                        {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}};
  for (auto c : cases) EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << c.a;
}

// Differences land in (-180, 180], with an exact half turn reported as +180, even from 0 to 540.
// From -170 to 170 the raw difference is 340, so the short way is -20.
TEST(Mathf, AnglesTakeTheShortWayRound) {
  const Case delta[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180},   {0, 540, 180},
                        {0, -90, -90},  {720, 30, 30}, {-170, 170, -20}};
  for (auto c : delta) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a;

  // The result is the start plus a share of the short difference and is not wrapped: 350 + 20 *
  // 0.5 is 360, not 0.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370, 1e-4f);  // t clamped
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
  // A step of 100 exceeds the 20 degrees left, so it stops at 350 + 20 = 370, the unwrapped form
  // of 10.
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 100), 370, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5, 1e-4f);
}

TEST(Mathf, ClampLerpAndInverseLerp) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
  EXPECT_EQ(Mathf::Lerp(0, 10, -1.0f), 0.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
  // Each row is from, to, value, expected. Descending ranges work too, (15 - 20) / (10 - 20) =
  // 0.5, and the last row has no width, where the answer must be 0 instead of 0 / 0.
  const float inverse[][4] = {
      {10, 20, 15, 0.5f}, {20, 10, 15, 0.5f}, {10, 20, 30, 1}, {10, 20, 0, 0}, {10, 10, 10, 0}};
  for (auto& c : inverse) EXPECT_EQ(Mathf::InverseLerp(c[0], c[1], c[2]), c[3]) << c[2];
}

TEST(Mathf, MoveTowardsStopsOnTheTarget) {
  const float cases[][4] = {{0, 10, 3, 3}, {0, 10, 20, 10}, {0, -10, 3, -3}, {5, 5, 1, 5}};
  for (auto& c : cases) EXPECT_EQ(Mathf::MoveTowards(c[0], c[1], c[2]), c[3]);
}

TEST(Mathf, SignOfZeroIsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
  EXPECT_EQ(Mathf::Sign(7.0f), 1.0f);
}

// The tolerance scales with the operands: 0.5 passes at a million, while 0.001 fails next to 1.
// Near zero it shrinks so far that 1e-30 still differs from 0.
TEST(Mathf, ApproximatelyIsRelative) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, ConstantsAgree) {
  EXPECT_NEAR(180 * Mathf::Deg2Rad, Mathf::PI, 1e-6f);
  EXPECT_NEAR(Mathf::PI * Mathf::Rad2Deg, 180, 1e-4f);
  EXPECT_GT(Mathf::Infinity, std::numeric_limits<float>::max());
  EXPECT_GT(Mathf::Epsilon, 0.0f);
}

TEST(Mathf, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
  float value = 0, velocity = 0;
  // 600 steps of 1/60 s make ten seconds, long against the smoothing time of 0.3 s.
  for (int i = 0; i < 600; ++i) {
    value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, 1.0f / 60);
    ASSERT_LE(value, 10.0f) << "overshoot at step " << i;
  }
  EXPECT_NEAR(value, 10, 1e-3f);
  EXPECT_NEAR(velocity, 0, 1e-2f);
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndAZeroStep) {
  float value = 0, velocity = 0;
  const float dt = 0.1f, maxSpeed = 2;
  for (int i = 0; i < 20; ++i) {
    float next = Mathf::SmoothDamp(value, 100, velocity, 0.5f, maxSpeed, dt);
    // At speed 2 and a step of 0.1 s the value may move 0.2; the factor 1.01 leaves room for float
    // rounding.
    EXPECT_LE(next - value, maxSpeed * dt * 1.01f);
    value = next;
  }
  // A zero step must leave both value and velocity as they were. Deriving velocity as distance
  // over dt would yield NaN here and spoil the following calls.
  float v = velocity;
  EXPECT_EQ(Mathf::SmoothDamp(value, 100, velocity, 0.5f, maxSpeed, 0), value);
  EXPECT_EQ(velocity, v);
}
