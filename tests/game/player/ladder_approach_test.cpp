// The body walking itself onto a ladder point: how many frames each half takes,
// and the 3-second limit that places the body on a point it cannot reach.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/player/ladder_approach.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;

class ApproachTest : public testing_support::WorldTest {};

constexpr float kFrame = 1.0f / 60;

TEST_F(ApproachTest, TheBodyEndsExactlyOnThePointWithinItsTimeLimits) {
  struct Case {
    const char* what;
    float distance;     // metres from the body to the point
    float turnDegrees;  // the point's heading relative to the body's
    bool runsAway;      // the point's heading keeps 90 degrees from the body's
    int minFrames, maxFrames;
  };
  const Case cases[] = {
      // 0.45 m at 2 m/s, then already facing its way.
      {"a near point", 0.5f, 0, false, 14, 15},
      {"standing on it", 0.02f, 0, false, 1, 1},
      // 20 m would take 10 s: after 3 s the body is put on the point.
      {"a point too far to reach", 20, 0, false, 180, 182},
      // 88 degrees at 2 radians a second.
      {"a quarter turn", 0.02f, 90, false, 47, 48},
      {"a half turn", 0.02f, 180, false, 93, 95},
      // A heading the body never catches up with: 3 s of turning, then the point's.
      {"a heading that runs away", 0.02f, 90, true, 181, 182},
      {"both halves give up", 20, 90, true, 360, 364},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* body = Make("Body");
    engine::GameObject* point = Make("Point");
    point->transform().SetPositionAndRotation(Vector3(0, 0, c.distance),
                                              Quaternion::AngleAxis(c.turnDegrees, Vector3::up()));
    LadderApproach walk{engine::Ref<engine::Transform>(&point->transform())};
    int frames = 1;
    while (!walk.Step(body->transform(), kFrame) && frames < 1000) {
      if (c.runsAway)
        point->transform().rotation(Quaternion::AngleAxis(90, Vector3::up()) *
                                    body->transform().rotation());
      ++frames;
    }
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
    EXPECT_EQ(body->transform().position(), point->transform().position());
    EXPECT_LT(Quaternion::Angle(body->transform().rotation(), point->transform().rotation()),
              0.01f);
  }
}

TEST_F(ApproachTest, TheBodySlidesAtTwoMetresASecondAndTurnsAtTwoRadians) {
  engine::GameObject* body = Make("Body");
  engine::GameObject* point = Make("Point");
  point->transform().SetPositionAndRotation(Vector3(3, 0, 4),
                                            Quaternion::AngleAxis(90, Vector3::up()));
  LadderApproach walk{engine::Ref<engine::Transform>(&point->transform())};
  for (int i = 0; i < 30; ++i) ASSERT_FALSE(walk.Step(body->transform(), kFrame));
  EXPECT_NEAR(body->transform().position().magnitude(), 1.0f, 1e-4f) << "half a second";
  EXPECT_NEAR(Vector3::Angle(body->transform().position(), Vector3(3, 0, 4)), 0, 0.01f)
      << "straight at the point";
  EXPECT_EQ(body->transform().forward(), Vector3::forward()) << "no turn while walking";
  while (body->transform().position() != point->transform().position())
    ASSERT_FALSE(walk.Step(body->transform(), kFrame));
  // The frame that arrives already turns; 15 more make 16 frames at 2 radians a second.
  for (int i = 0; i < 15; ++i) ASSERT_FALSE(walk.Step(body->transform(), kFrame));
  EXPECT_NEAR(Vector3::Angle(body->transform().forward(), Vector3::forward()), 30.56f, 0.05f);
}

TEST_F(ApproachTest, APointThatIsGoneEndsTheApproachWhereTheBodyIs) {
  engine::GameObject* body = Make("Body");
  engine::GameObject* point = Make("Point");
  point->transform().position(Vector3(0, 0, 5));
  LadderApproach walk{engine::Ref<engine::Transform>(&point->transform())};
  ASSERT_FALSE(walk.Step(body->transform(), kFrame));
  engine::DestroyImmediate(point);
  Vector3 before = body->transform().position();
  EXPECT_TRUE(walk.Step(body->transform(), kFrame));
  EXPECT_EQ(body->transform().position(), before);
}

}  // namespace
}  // namespace game
