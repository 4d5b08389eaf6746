// The electromagnetic trap's end after a guard touched it, and how the guards know a trap.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "game/ai/ai_sequence_hooks.h"
#include "game/inventory/lighting_explosion_helper.h"
#include "hands_fixture.h"

namespace game {
namespace {

// Puts a trap at z = 3, lets it settle, sets it off through its helper or through the guards'
// hooks, and steps exact frames to watch it end. The Ref to the trap turns false once the trap is
// destroyed; helper is a plain pointer into the same object and must not be used after that.
class TrapTest : public HandsTest {
 protected:
  TrapTest() {
    trap = WorldItem("ElectromagneticTrap", {0, 0.1f, 3});
    helper = trap->GetComponent<LightingExplosionHelper>();
    Step(30);  // it settles on the floor
  }
  bool Registered() const {
    // Compares the object itself, so another trap of the same kind does not count.
    for (const auto& r : inventory->instantiatedWorldObjects)
      if (r.get() == trap.get()) return true;
    return false;
  }
  engine::Ref<InventoryItemObject> trap;
  LightingExplosionHelper* helper = nullptr;
};

TEST_F(TrapTest, ItsLinksAreFoundOnItsOwnObjectAndTheSplashStartsHidden) {
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->inventoryItemObject.get(), trap.get());
  EXPECT_TRUE(helper->meshRenderer);
  EXPECT_TRUE(helper->rigidBody);
  ASSERT_TRUE(helper->lightingSplash);
  EXPECT_EQ(helper->lightingSplash->name(), "LightningExplosionBlue");
  EXPECT_FALSE(helper->lightingSplash->activeSelf());
}

TEST_F(TrapTest, ItVanishesSplashesTwoFramesLaterAndIsGoneASecondAfterWithoutItInTheSave) {
  ASSERT_TRUE(Registered());
  helper->TrapDeactivator();
  EXPECT_FALSE(helper->meshRenderer->enabled()) << "the trap vanishes at once";
  EXPECT_FALSE(trap->outline->enabled());
  EXPECT_FLOAT_EQ(trap->outline->width, 0);
  EXPECT_TRUE(helper->rigidBody->isKinematic);
  EXPECT_FLOAT_EQ(helper->rigidBody->velocity().magnitude(), 0);
  EXPECT_FALSE(helper->lightingSplash->activeSelf());
  Step();
  EXPECT_FALSE(helper->lightingSplash->activeSelf());
  Step();
  EXPECT_TRUE(helper->lightingSplash->activeSelf()) << "two frames later";
  // Deleted here so that a file found later was written by the trap's end. At 0.95 s after the
  // splash the trap is still there and nothing is saved; at 1.05 s it is gone and the save without
  // it exists.
  DeleteSave();
  StepSeconds(0.95);
  EXPECT_TRUE(trap);
  EXPECT_FALSE(SaveExists());
  StepSeconds(0.1);
  EXPECT_FALSE(trap) << "destroyed a second after the splash";
  EXPECT_TRUE(SaveExists());
  EXPECT_FALSE(SavedAsLoose("ElectromagneticTrap"));
  EXPECT_FALSE(Registered());
}

TEST_F(TrapTest, ASecondTouchWhileItDiesChangesNothing) {
  helper->TrapDeactivator();
  Step();
  // Comes one frame after the first touch. If it restarted the count, the splash would still be
  // hidden at the check below, which is two frames after the first touch.
  helper->TrapDeactivator();
  Step();
  EXPECT_TRUE(helper->lightingSplash->activeSelf()) << "the first touch's timing holds";
  StepSeconds(1.05);
  EXPECT_FALSE(trap);
}

TEST_F(TrapTest, TheGuardsKnowATrapByItsDefinitionAndSetItOff) {
  struct Case {
    const char* item;
    bool trap;
  } cases[] = {{"ElectromagneticTrap", true}, {"Battery", false}, {"ElectroWeapon", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    InventoryItemObject* item = WorldItem(c.item, {2, 0.1f, 3});
    EXPECT_EQ(AISequenceHooks::IsElectromagneticTrap(item->gameObject()), c.trap);
    // Removed at once, so the next item can take the same place without touching this one.
    engine::DestroyImmediate(&item->gameObject());
  }
  EXPECT_FALSE(AISequenceHooks::IsElectromagneticTrap(*Make("Crate")));
  AISequenceHooks::TrapDeactivator(trap->gameObject());
  EXPECT_TRUE(helper->deactivating());
  AISequenceHooks::TrapDeactivator(*Make("NotATrap"));  // nothing to set off: nothing happens
}

}  // namespace
}  // namespace game
