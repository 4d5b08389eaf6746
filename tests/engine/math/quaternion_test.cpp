/*
 * Checks the quaternion builders mostly by rotating a known vector and comparing where it lands,
 * which holds whichever of q and -q a builder returns.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include "support/expect_near.h"

using engine::Quaternion;
using engine::Vector3;
using testing_support::ExpectNear;

// Fixes the handedness: a positive yaw of 90 degrees takes +z to +x.
TEST(Quaternion, YawTurnsForwardTowardsRight) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
}

TEST(Quaternion, EulerRoundTripsThroughEulerAngles) {
  const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 200, 10}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q) << e.x << " " << e.y << " " << e.z;
    // Stricter than the check above, as the same rotation has several Euler triples. These cases
    // expect angles such as 270 and 350 back, not -90 and -10.
    ExpectNear(q.eulerAngles(), e, 1e-2f);
  }
}

TEST(Quaternion, LookRotationFacesTheDirection) {
  Vector3 dir = Vector3{1, 0.5f, -2}.normalized();
  ExpectNear(Quaternion::LookRotation(dir) * Vector3::forward(), dir);
  // Looking straight up runs parallel to the usual up vector, so their cross product vanishes and
  // another side axis is needed.
  ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoTheOther) {
  Vector3 a = Vector3{1, 2, 3}.normalized(), b = Vector3{-3, 0, 1}.normalized();
  ExpectNear(Quaternion::FromToRotation(a, b) * a, b);
  // Opposite directions have no unique axis, as their cross product is zero; any perpendicular one
  // will do.
  ExpectNear(Quaternion::FromToRotation(a, -a) * a, -a);
}

TEST(Quaternion, RotateTowardsStepsAtMostTheGivenAngle) {
  Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
  Quaternion step = Quaternion::RotateTowards(from, to, 30);
  EXPECT_NEAR(Quaternion::Angle(from, step), 30, 1e-2f);
  // 120 degrees is more than the 90 available, so the step ends on the target.
  EXPECT_TRUE(Quaternion::RotateTowards(from, to, 120) == to);
  EXPECT_TRUE(Quaternion::Inverse(to) * to == Quaternion::identity());
}
