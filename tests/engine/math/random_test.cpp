/*
 * Tests the static random generator for repeatable sequences, exact range limits and even
 * distribution. All draws share one global state, so each test that depends on particular numbers
 * seeds it first, and adding a draw shifts those after it. The statistical limits are loose enough
 * for the sample sizes used.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

using engine::Random;
using engine::Vector3;

namespace {

// Mixes integer, float and vector draws from one seed, so a helper that took numbers from an
// unseeded source would show up as a mismatch.
std::vector<float> Draws(uint32_t seed) {
  Random::InitState(seed);
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(static_cast<float>(Random::Range(0, 1000)));
    out.push_back(Random::Range(-5.0f, 5.0f));
    out.push_back(Random::value());
    out.push_back(Random::insideUnitSphere().x);
  }
  return out;
}

}  // namespace

TEST(Random, ASeedReproducesTheSequence) {
  EXPECT_EQ(Draws(1234), Draws(1234));
  EXPECT_NE(Draws(1234), Draws(1235));
}

TEST(Random, IntegerRangeIsHalfOpenAndCoversEveryValue) {
  Random::InitState(7);
  const std::pair<int, int> ranges[] = {{0, 3}, {-3, 0}, {-2, 2}, {10, 11}};
  for (auto [lo, hi] : ranges) {
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[Random::Range(lo, hi)];
    ASSERT_EQ(seen.size(), static_cast<size_t>(hi - lo)) << lo << ".." << hi;
    EXPECT_EQ(seen.begin()->first, lo);
    EXPECT_EQ(seen.rbegin()->first, hi - 1);
    // Each value must reach 80 percent of its fair share. For a range of four that is 3000 / 4 * 8
    // / 10 = 600 hits.
    for (auto [v, n] : seen) EXPECT_GT(n, 3000 / (hi - lo) * 8 / 10) << v;
  }
}

TEST(Random, EmptyIntegerRangeReturnsMin) {
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  // The width of this range does not fit in an int, so computing hi - lo in int would overflow.
  for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(kMin, kMax), kMax);
}

TEST(Random, FloatRangeIsClosedAndStaysInside) {
  Random::InitState(99);
  // The ends may come in either order, as in {5, 2}, and may coincide. Rounding in a + (b - a) * t
  // must not push a result past either end.
  const std::pair<float, float> ranges[] = {{0.1f, 0.3f}, {-1, 1}, {5, 2}, {1e-3f, 1e-3f}};
  for (auto [a, b] : ranges) {
    float lo = std::min(a, b), hi = std::max(a, b);
    for (int i = 0; i < 20000; ++i) {
      float v = Random::Range(a, b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  for (int i = 0; i < 1000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(Random, SpherePointsAndTheirDistribution) {
  Random::InitState(5);
  int innerHalf = 0;
  const int n = 20000;
  Vector3 sum, turned;
  for (int i = 0; i < n; ++i) {
    Vector3 p = Random::insideUnitSphere();
    ASSERT_LE(p.sqrMagnitude(), 1.0f);
    if (p.magnitude() < 0.5f) ++innerHalf;
    Vector3 s = Random::onUnitSphere();
    ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
    sum += s;
    ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    engine::Quaternion q = Random::rotationUniform();
    ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    turned += q * Vector3::forward();
  }
  // Uniform in volume: the inner half radius holds an eighth of the points.
  EXPECT_NEAR(innerHalf / static_cast<float>(n), 0.125f, 0.01f);
  // Directions and rotations favour no side.
  EXPECT_LT((sum / n).magnitude(), 0.03f);
  // The mean of n random unit vectors has a typical length of 1 / sqrt(n), about 0.007 for 20000,
  // so 0.03 leaves roughly four times that.
  EXPECT_LT((turned / n).magnitude(), 0.03f);
}
