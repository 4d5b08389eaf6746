// The stealth overlay's shapes: a view cone's edges at half the field to each
// side and out to the range, a full circle in a pursuit, a noise's ring with its
// radius by loudness and its fading over a second.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/debug_draw.h"
#include "game/ai/stealth_overlay_shapes.h"

namespace game {
namespace {

using engine::Color;
using engine::DebugLine;
using engine::Vector3;

TEST(OverlayShapes, AConesEdgesOpenHalfTheFieldToEachSideOutToTheRange) {
  struct Case {
    Vector3 forward;
    float fieldOfView, range;
  };
  const Case cases[] = {
      {Vector3(0, 0, 1), 140, 50}, {Vector3(1, 0, 0), 90, 10},  {Vector3(0, 0.5f, -1), 60, 20},
      {Vector3(1, 0, 1), 10, 5},   {Vector3(0, 0, 1), 359, 12},
  };
  const Vector3 eye(3, 1.6f, -2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "field " << c.fieldOfView << " range " << c.range);
    std::vector<DebugLine> lines;
    ViewConeLines(eye, c.forward, c.fieldOfView, c.range, Color::red(), lines);
    ASSERT_GE(lines.size(), 3u);
    const Vector3 heading = Vector3(c.forward.x, 0, c.forward.z).normalized();
    // First line: eye to the left edge; last: the right edge back to the eye.
    const DebugLine& left = lines.front();
    const DebugLine& right = lines.back();
    EXPECT_EQ(left.from, eye);
    EXPECT_EQ(right.to, eye);
    for (Vector3 tip : {left.to, right.from}) {
      EXPECT_NEAR(Vector3::Distance(eye, tip), c.range, 1e-3f);
      EXPECT_NEAR(tip.y, eye.y, 1e-4f) << "the cone lies flat";
      EXPECT_NEAR(Vector3::Angle(tip - eye, heading), c.fieldOfView / 2, 0.05f);
    }
    // The arc joins the two edges without a gap.
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i - 1].to, lines[i].from);
    for (const DebugLine& l : lines) EXPECT_EQ(l.color, Color::red());
  }
}

TEST(OverlayShapes, AtThreeHundredAndSixtyDegreesTheConeIsACircleRoundTheEye) {
  std::vector<DebugLine> lines;
  ViewConeLines(Vector3(1, 2, 3), Vector3(0, 0, 1), 360, 8, Color::green(), lines);
  ASSERT_GE(lines.size(), 16u);
  for (const DebugLine& l : lines) {
    EXPECT_NEAR(Vector3::Distance(l.from, Vector3(1, 2, 3)), 8, 1e-3f);
    EXPECT_NE(l.from, Vector3(1, 2, 3)) << "no edge back to the eye";
  }
  EXPECT_NEAR(Vector3::Distance(lines.front().from, lines.back().to), 0, 1e-3f) << "closed";
}

TEST(OverlayShapes, NothingIsDrawnForAConeWithoutRangeOrARingWithoutRadius) {
  std::vector<DebugLine> lines;
  ViewConeLines(Vector3(), Vector3(0, 0, 1), 140, 0, Color::white(), lines);
  RingLines(Vector3(), 0, Color::white(), 16, lines);
  PathLines({Vector3(1, 0, 1)}, Color::white(), lines);
  EXPECT_TRUE(lines.empty());
}

TEST(OverlayShapes, APathJoinsItsPointsInOrder) {
  std::vector<DebugLine> lines;
  PathLines({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 4)}, Color::white(), lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].to, Vector3(1, 0, 0));
  EXPECT_EQ(lines[1].from, Vector3(1, 0, 0));
  EXPECT_EQ(lines[1].to, Vector3(1, 0, 4));
}

TEST(OverlayShapes, ANoisesRingGrowsWithItsLoudnessAndFadesOverASecond) {
  struct Case {
    float loudness, radius;
  };
  for (Case c : {Case{0, 0}, Case{0.5f, 2.5f}, Case{1, 5}, Case{1.5f, 5}, Case{-1, 0}})
    EXPECT_FLOAT_EQ(NoiseRingRadius(c.loudness), c.radius) << c.loudness;
  struct Fade {
    float age, alpha;
  };
  for (Fade f : {Fade{0, 1}, Fade{0.25f, 0.75f}, Fade{0.5f, 0.5f}, Fade{1, 0}, Fade{2, 0}})
    EXPECT_FLOAT_EQ(NoiseRingAlpha(f.age), f.alpha) << f.age;
  std::vector<DebugLine> ring;
  RingLines(Vector3(2, 0, 2), 3, Color::white(), 24, ring);
  ASSERT_EQ(ring.size(), 24u);
  for (const DebugLine& l : ring) EXPECT_NEAR(Vector3::Distance(l.to, Vector3(2, 0, 2)), 3, 1e-4f);
}

}  // namespace
}  // namespace game
