// The electro weapon: where a shot flies, the charge it spends in the weapon and its slot, the
// reload from the first battery slot, an empty weapon without batteries, and the bullet's life.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/inventory/gun_helper.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/inventory/lightning_missile_helper.h"
#include "hands_fixture.h"
#include "support/expect_near.h"

namespace game {
namespace {

using engine::Vector3;

// Fires the weapon from the hand and follows one charge value through the places that hold it: the
// weapon, its slot, the save records and the reload event. Each test puts a loaded weapon into the
// bar, clicks its slot to take it in hand and calls Use, which shoots while there is charge and
// otherwise tries to reload. Bullets are found by their tag in the live world, and the values the
// event reports are collected in order.
class WeaponTest : public HandsTest {
 protected:
  WeaponTest() {
    GunHelper::e_ShootReloadEvent.Subscribe(
        this, std::function<void(int)>([this](int left) { reported.push_back(left); }));
  }
  // The event is static and outlives the fixture, while the handler captures `this`; left
  // subscribed, it would write into a destroyed object on a later test's shot.
  ~WeaponTest() override { GunHelper::e_ShootReloadEvent.Unsubscribe(this); }
  // The weapon from slot `slot`, loaded with `charge`, in the hand.
  GunHelper* HoldWeapon(int charge, std::size_t slot = 0) {
    // The charge reaches the weapon through the slot. `slot` must be the one that Add fills, for
    // example 1 when a Note already lies in slot 0, or the click lands on another slot.
    TestCharge loaded;
    loaded.current = charge;
    Add(Def("ElectroWeapon"), &loaded);
    Slot(slot).ClickOnSlot();
    Step();
    return Held() ? Held()->GetComponent<GunHelper>() : nullptr;
  }
  static std::vector<engine::GameObject*> Bullets() {
    return engine::GameObject::FindGameObjectsWithTag("ElectroBullet");
  }
  void Wall(float z) {
    engine::GameObject* wall = Make("Wall");
    // `z` is the wall's centre. At 0.3 m thick its near face lies 0.15 m closer, so Wall(8) is hit
    // at 7.85; it spans heights 0 to 3, which covers the eyes at 1.6.
    wall->transform().position({0, 1.5f, z});
    wall->transform().localScale({10, 3, 0.3f});
    wall->AddComponent<engine::BoxCollider>();
    Step();
  }
  std::vector<int> reported;
};

TEST_F(WeaponTest, AShotFliesFromTheMuzzleTowardsWhatTheViewCentreShows) {
  Wall(8);
  GunHelper* gun = HoldWeapon(3);
  ASSERT_NE(gun, nullptr);
  ASSERT_TRUE(gun->bulletSpawner);
  Vector3 muzzle = gun->bulletSpawner->position();
  gun->Use();
  std::vector<engine::GameObject*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 1u);
  testing_support::ExpectNear(bullets[0]->transform().position(), muzzle, 1e-4f);
  Vector3 aimed = Vector3(0, 1.6f, 8 - 0.15f) - muzzle;  // the wall's face under the view centre
  auto* body = bullets[0]->GetComponent<engine::Rigidbody>();
  // Velocity times mass gives the impulse of the shot, so the check holds whatever the bullet
  // weighs. No frame has passed since Use, so the flight has not yet altered the velocity.
  Vector3 momentum = body->velocity() * body->mass;
  testing_support::ExpectNear(momentum, aimed.normalized() * gun->shootingForce, 1e-2f);
  EXPECT_EQ(gun->currentLoadCount, 2);
  EXPECT_EQ(Slot(0).chargeCount, 2) << "the slot's charge follows the shot";
  ASSERT_EQ(save->saveData.inventoryObjectSaveDatas.size(), 1u);
  EXPECT_EQ(save->saveData.inventoryObjectSaveDatas[0].chargeLevel, 2) << "and is saved";
  EXPECT_EQ(reported, (std::vector<int>{2}));
}

TEST_F(WeaponTest, AShotAtTheSkyFliesTowardsThePointFiveHundredMetresAhead) {
  GunHelper* gun = HoldWeapon(1);
  ASSERT_NE(gun, nullptr);
  Vector3 muzzle = gun->bulletSpawner->position();
  gun->Use();
  ASSERT_EQ(Bullets().size(), 1u);
  auto* body = Bullets()[0]->GetComponent<engine::Rigidbody>();
  // With nothing to hit, the target lies on the view line, but the bullet starts at the muzzle, so
  // its path is not parallel to the view: a muzzle 0.2 m aside turns it by about 0.2 / 500 =
  // 0.0004 rad.
  Vector3 aimed = eyes->transform().position() + ViewForward() * 500 - muzzle;
  testing_support::ExpectNear(body->velocity().normalized(), aimed.normalized(), 1e-4f);
}

TEST_F(WeaponTest, TheLastShotLeavesZeroAndTheNextUseReloadsFromTheFirstBatterySlot) {
  Stock("Note");                      // slot 0
  GunHelper* gun = HoldWeapon(1, 1);  // slot 1
  Stock("Battery", 2);                // slot 2
  Stock("Note");                      // slot 3
  ASSERT_NE(gun, nullptr);
  gun->Use();
  EXPECT_EQ(gun->currentLoadCount, 0);
  EXPECT_EQ(Bullets().size(), 1u);
  gun->Use();  // empty: a reload, no shot
  EXPECT_EQ(gun->currentLoadCount, gun->maxLoadCount);
  EXPECT_EQ(Bullets().size(), 1u);
  EXPECT_EQ(Slot(2).itemCount, 1) << "exactly one battery";
  EXPECT_EQ(Slot(1).chargeCount, gun->maxLoadCount);
  EXPECT_EQ(reported, (std::vector<int>{0, gun->maxLoadCount}));
  // Records follow the slot order, so index 1 is the weapon and index 2 the battery stack, down
  // from two to one.
  ASSERT_EQ(save->saveData.inventoryObjectSaveDatas.size(), 4u);
  EXPECT_EQ(save->saveData.inventoryObjectSaveDatas[1].chargeLevel, gun->maxLoadCount);
  EXPECT_EQ(save->saveData.inventoryObjectSaveDatas[2].quantity, 1);
}

TEST_F(WeaponTest, AnEmptyWeaponWithoutBatteriesStaysEmpty) {
  GunHelper* gun = HoldWeapon(0);
  Stock("Note");
  ASSERT_NE(gun, nullptr);
  gun->Use();
  EXPECT_EQ(gun->currentLoadCount, 0);
  EXPECT_TRUE(Bullets().empty());
  EXPECT_EQ(Slot(0).chargeCount, 0);
  EXPECT_EQ(Slot(1).itemCount, 1);
  // The event fires even when a use neither shoots nor reloads, and reports the unchanged 0.
  EXPECT_EQ(reported, (std::vector<int>{0}));
}

TEST_F(WeaponTest, ABulletGoesAtItsFirstTouchOrAfterItsLifetime) {
  struct Case {
    const char* what;
    bool wall;
    double alive, gone;
  } cases[] = {{"into a wall 4 m ahead", true, 0.05, 0.5}, {"into the sky", false, 9.9, 10.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.wall) Wall(4);
    // The first case's weapon goes back to the bar and still fills slot 0, so the second one lands
    // in slot 1.
    GunHelper* gun = HoldWeapon(5, c.wall ? 0 : 1);
    ASSERT_NE(gun, nullptr);
    gun->Use();
    ASSERT_EQ(Bullets().size(), 1u);
    // The Ref turns false once the bullet is destroyed, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> bullet(Bullets()[0]);
    StepSeconds(c.alive);
    EXPECT_TRUE(bullet);
    // Both times count from the shot, so only the difference is stepped: 10.2 - 9.9 = 0.3 s for
    // the sky case.
    StepSeconds(c.gone - c.alive);
    EXPECT_FALSE(bullet);
    if (c.wall) engine::DestroyImmediate(engine::GameObject::Find("Wall"));
    hands->ReturnItemToInventory(false);
  }
}

}  // namespace
}  // namespace game
