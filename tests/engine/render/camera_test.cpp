/*
 * Checks how a camera projects world points to pixels, how a target texture replaces the screen as
 * its picture size, and which camera is chosen as the main one. Each test builds its cameras on
 * new game objects while the fixture holds the screen at 800 by 600.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/ui/texture.h"
#include "engine/ui/world_to_screen.h"
#include "support/screen_size.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

class CameraTest : public testing_support::WorldTest {
 protected:
  // The expected width of 800 and centre of 400, 300 below depend on this size.
  testing_support::ScreenSize screen{800, 600};
};

TEST_F(CameraTest, WorldToScreenPointMatchesTheInterfaceProjection) {
  GameObject* go = Make("Camera");
  go->transform().position({1, 2, -3});
  go->transform().eulerAngles({10, 30, 0});
  auto* cam = go->AddComponent<Camera>();
  cam->fieldOfView = 50;
  // The last point lies behind the camera, so only its z is compared.
  const Vector3 points[] = {{0, 0, 5}, {3, 1, 4}, {-2, 4, 10}, {1, 2, -10}};
  for (Vector3 p : points) {
    Vector3 mine = cam->WorldToScreenPoint(p);
    Vector3 ui = WorldToScreenPoint(cam->projectionView(), {800, 600}, p);
    EXPECT_NEAR(mine.z, ui.z, 1e-3f);
    if (ui.z > 0) {  // behind the camera the two may mirror differently
      EXPECT_NEAR(mine.x, ui.x, 0.05f);
      EXPECT_NEAR(mine.y, ui.y, 0.05f);
    }
  }
  // A point on the view axis must land mid-screen, and z must be its distance ahead in world
  // units, here 7.
  Vector3 ahead = go->transform().position() + go->transform().forward() * 7;
  Vector3 centre = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, 400, 1e-2f);
  EXPECT_NEAR(centre.y, 300, 1e-2f);
  EXPECT_NEAR(centre.z, 7, 1e-3f);
}

TEST_F(CameraTest, TargetTextureSetsThePictureSize) {
  auto* cam = Make("Map")->AddComponent<Camera>();
  EXPECT_EQ(cam->pixelWidth(), 800);
  cam->targetTexture = std::make_shared<Texture>();
  EXPECT_EQ(cam->pixelWidth(), 256) << "an unsized target";
  cam->targetTexture->width = 128;
  cam->targetTexture->height = 64;
  // 128 / 64: the shape follows the texture's current size, not the 800 by 600 screen.
  EXPECT_FLOAT_EQ(cam->aspect(), 2);
  // The camera is unmoved, so a point straight along +z falls halfway across.
  EXPECT_FLOAT_EQ(cam->WorldToViewportPoint({0, 0, 5}).x, 0.5f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstScreenCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* map = Make("Map")->AddComponent<Camera>();
  map->targetTexture = std::make_shared<Texture>();
  EXPECT_EQ(Camera::main(), nullptr) << "a texture camera is never the player's view";
  auto* second = Make("Second")->AddComponent<Camera>();
  // Made before the other screen camera but given a higher depth, so the choice below shows that
  // depth outranks creation order.
  second->depth = 1;
  auto* first = Make("First")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);
  second->gameObject().tag("MainCamera");
  EXPECT_EQ(Camera::main(), second);
  // A disabled camera is passed over even when it carries the tag.
  second->enabled(false);
  EXPECT_EQ(Camera::main(), first);
  EXPECT_EQ(Camera::allCameras().size(), 2u);
}

}  // namespace
