#include <gtest/gtest.h>

#include "engine/ui/world_to_screen.h"

namespace engine {
namespace {

TEST(WorldToScreen, ProjectsThroughTheCameraPose) {
  ProjectionView cam;
  cam.position = {0, 1.8f, 0};
  cam.fieldOfView = 90;  // tan(45°) = 1: one metre aside at one metre ahead is the screen edge
  Vector2 screen{1600, 900};
  struct Case {
    Vector3 world;
    Vector3 expected;
  } cases[] = {
      {{0, 1.8f, 10}, {800, 450, 10}},         // straight ahead: the centre
      {{0, 2.8f, 1}, {800, 900, 1}},           // top edge
      {{16.0f / 9, 1.8f, 1}, {1600, 450, 1}},  // right edge (aspect 16:9)
      {{-8.0f / 9, 1.3f, 1}, {400, 225, 1}},   // half way to the lower-left corner
  };
  for (const Case& c : cases) {
    Vector3 p = WorldToScreenPoint(cam, screen, c.world);
    EXPECT_NEAR(p.x, c.expected.x, 0.05f);
    EXPECT_NEAR(p.y, c.expected.y, 0.05f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
  }
  // Turned right by 90 degrees, a point to the world's right is ahead.
  cam.rotation = Quaternion::Euler(0, 90, 0);
  Vector3 p = WorldToScreenPoint(cam, screen, {5, 1.8f, 0});
  EXPECT_NEAR(p.x, 800, 0.05f);
  EXPECT_NEAR(p.z, 5, 1e-4f);
  // Behind the camera: the depth says so.
  EXPECT_LT(WorldToScreenPoint(cam, screen, {-5, 1.8f, 0}).z, 0);
  // In the camera's own plane: finite, not a division by zero.
  Vector3 side = WorldToScreenPoint(cam, screen, {0, 1.8f, 3});
  EXPECT_TRUE(std::isfinite(side.x) && std::isfinite(side.y));
}

}  // namespace
}  // namespace engine
