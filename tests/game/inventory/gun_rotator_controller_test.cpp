// The weapon's stand gives the weapon out once per game.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/preferences.h"
#include "game/inventory/gun_rotator_controller.h"
#include "support/world_fixture.h"

namespace game {
namespace {

// Checks how the stand hands over its weapon: the release detaches and shows the weapon, hides the
// turning plate and sets a preference key. That key is what a later play finds at start, so the
// tests set or clear it before building the stand. Build leaves the stand started, with the weapon
// still hidden as its child.
class GunStandTest : public testing_support::WorldTest {
 protected:
  // A stand at (3, 0, 0) with its turning plate and the hidden weapon on it.
  void Build() {
    stand = Make("Stand");
    stand->transform().position({3, 0, 0});
    rotator = Make("GunRotator", stand);
    gun = Make("Gun", stand);
    gun->transform().localPosition({0, 1.2f, 0});
    gun->SetActive(false);
    controller = stand->AddComponent<GunRotatorController>();
    // Both fields are filled before the first step, because the controller's start already decides
    // whether the plate shows.
    controller->gun = gun;
    controller->gunRotator = rotator;
    Step();
  }
  engine::GameObject *stand = nullptr, *rotator = nullptr, *gun = nullptr;
  GunRotatorController* controller = nullptr;
};

TEST_F(GunStandTest, TheFirstReleaseFreesTheWeaponWhereItIsAndRemembersIt) {
  Build();
  EXPECT_TRUE(rotator->activeSelf());
  controller->GenerateGun();
  EXPECT_EQ(gun->transform().parent(), nullptr);
  EXPECT_TRUE(gun->activeSelf());
  EXPECT_FALSE(rotator->activeSelf());
  // Detaching keeps the world position: local (0, 1.2, 0) on a stand at (3, 0, 0) stays at (3,
  // 1.2, 0).
  EXPECT_FLOAT_EQ(gun->transform().position().x, 3);
  EXPECT_FLOAT_EQ(gun->transform().position().y, 1.2f);
  EXPECT_EQ(engine::Preferences::GetInt(GunRotatorController::kGunGeneratedKey), 1);
}

TEST_F(GunStandTest, ALaterPlayFindsTheStandEmptyAndCannotReleaseAgain) {
  struct Case {
    bool keyBefore;
    bool rotatorAfterStart, gunFreedByRelease;
  } cases[] = {{false, true, true}, {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyBefore ? "released in an earlier play" : "first play");
    // The first case's release stores the key, so each case starts from cleared preferences.
    engine::Preferences::DeleteAll();
    if (c.keyBefore) engine::Preferences::SetInt(GunRotatorController::kGunGeneratedKey, 1);
    Build();
    EXPECT_EQ(rotator->activeSelf(), c.rotatorAfterStart);
    controller->GenerateGun();
    EXPECT_EQ(gun->transform().parent() == nullptr, c.gunFreedByRelease);
    EXPECT_EQ(gun->activeSelf(), c.gunFreedByRelease);
    engine::DestroyImmediate(stand);
    // A freed weapon is no longer a child of the stand and would outlive it into the next case.
    if (c.gunFreedByRelease) engine::DestroyImmediate(gun);
  }
}

TEST_F(GunStandTest, ASecondReleaseChangesNothing) {
  Build();
  controller->GenerateGun();
  // Moves the weapon and shows the plate again, so that a repeated release would be visible in
  // either.
  gun->transform().position({9, 0, 9});
  rotator->SetActive(true);
  controller->GenerateGun();
  EXPECT_FLOAT_EQ(gun->transform().position().x, 9);
  EXPECT_TRUE(rotator->activeSelf());
}

}  // namespace
}  // namespace game
