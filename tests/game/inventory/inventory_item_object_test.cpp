// World items: every definition's template is a proper world item, knocks are noises the
// guards hear, the saves after a throw, and the outline near the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/outline.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/player_hooks.h"
#include "hands_fixture.h"
#include "support/expect_near.h"
#include "support/test_paths.h"
#include "support/world_fixture.h"

namespace game {
namespace {

// Checks the world form of inventory items at two levels. The first test loads the shipped data
// folder and makes a copy of each definition's template; the later ones drop, throw and light up
// single items in the small world of HandsTest. Those step frames and watch what comes out: noises
// through the PlayerHooks hook, the save file on disk, the enabled flag of an outline. The hook
// and the save file outlast a single item, so the fixture puts the hook back and the throw test
// deletes the save before each wait.
class WorldItemTest : public testing_support::WorldTest {
 protected:
  WorldItemTest() { engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR); }
};

TEST_F(WorldItemTest, EveryDefinitionsTemplateIsAWorldItemOfThatDefinition) {
  ItemCatalogue catalogue = LoadItemCatalogue("Items");
  // The message after << is built only when the check fails, which is exactly when errors has a
  // front to read.
  EXPECT_TRUE(catalogue.errors.empty()) << catalogue.errors.front().Text();
  ASSERT_GE(catalogue.items.size(), 11u);
  for (const auto& definition : catalogue.items) {
    SCOPED_TRACE(definition->itemName);
    ASSERT_TRUE(definition->itemWorldObject);
    const std::string& path = definition->itemWorldObject->path();
    const std::string expected = "prefabs/items/" + definition->itemName + "World.json";
    // Only the tail of the path is compared, so whatever stands before prefabs/ does not matter. A
    // 40-character path against the 31 characters expected for Battery is cut from index 9. The
    // min keeps the index from wrapping below zero when the path is the shorter one.
    EXPECT_EQ(path.substr(path.size() - std::min(path.size(), expected.size())), expected);
    engine::GameObject* copy = engine::Instantiate(*definition->itemWorldObject);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->tag(), "InventoryObject");
    auto* item = copy->GetComponent<InventoryItemObject>();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->inventoryItemDefinition);
    EXPECT_EQ(item->inventoryItemDefinition->itemName, definition->itemName);
    EXPECT_TRUE(item->rigidBody) << "thrown items fall";
    EXPECT_NE(copy->GetComponentInChildren<engine::Outline>(true), nullptr);
    EXPECT_TRUE(item->fallSound) << "a knock is heard";
    EXPECT_GT(item->NoiseLevelAt(8), item->NoiseLevelAt(0.5f));
    EXPECT_EQ(item->usableInventoryItem() != nullptr, definition->usable);
    engine::DestroyImmediate(copy);
  }
}

// The world items in the hands' small world, with a stand-in for the player's body.
class LooseItemTest : public HandsTest {
 protected:
  // The hook is one shared function, so the old one is kept and a recorder takes its place. The
  // lambda holds this: without the destructor putting the old hook back, a later noise would write
  // into a vector that is gone.
  LooseItemTest() {
    savedHook = PlayerHooks::Get().noise;
    PlayerHooks::Get().noise = [this](const Noise& n) { heard.push_back(n); };
  }
  ~LooseItemTest() override { PlayerHooks::Get().noise = savedHook; }
  std::function<void(const Noise&)> savedHook;
  std::vector<Noise> heard;
};

TEST_F(LooseItemTest, AKnockIsAsLoudAsItsImpactSpeedMakesIt) {
  struct Case {
    float height;
  } cases[] = {{0.3f}, {1.5f}, {4}};
  // Lies below zero so that the first drop, which has no earlier one to beat, passes the
  // comparison.
  float last = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    heard.clear();
    InventoryItemObject* battery = WorldItem("Battery", {0, c.height, 3});
    float speed = 0;
    for (int i = 0; i < 240 && heard.empty(); ++i) {
      // Read before the step because the landing changes the velocity; when the loop ends, speed
      // is still the value from just before the knock. The limit of 240 frames, 4 s, turns a
      // silent landing into a failure instead of an endless loop.
      speed = battery->rigidBody->velocity().magnitude();
      Step();
    }
    ASSERT_FALSE(heard.empty()) << "the landing is heard";
    // The falling speed just before the knock is the impact speed, within a step of gravity.
    EXPECT_NEAR(heard[0].value, battery->NoiseLevelAt(speed), 0.05f);
    EXPECT_GT(heard[0].value, last) << "a higher fall is louder";
    testing_support::ExpectNear(heard[0].noisePosition, battery->transform().position(), 0.1f);
    last = heard[0].value;
    // The next battery falls over the same spot and would land on this one.
    engine::DestroyImmediate(&battery->gameObject());
  }
}

TEST_F(LooseItemTest, AThrownItemSavesAtOnceAndAgainAboutFourSecondsLater) {
  // Resting: the second save comes on the frame the 4 s end; still moving: one frame later.
  struct Case {
    const char* what;
    float height;
    int extraFrames;
  } cases[] = {{"at rest", 0.05f, 0}, {"still falling", 400, 1}};
  // The resting case must stay first: its frame count is the measure for the falling one.
  int restingFrames = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InventoryItemObject* battery = WorldItem("Battery", {0, c.height, 3});
    // Half a second lets the battery dropped from 0.05 come to rest, while the one from 400 is
    // still in the air when the 4 s are over.
    Step(30);
    DeleteSave();
    battery->ActivateSaveTimer();
    EXPECT_TRUE(SaveExists()) << "the first save is at once";
    // With the first save gone, the next file to appear can only be the second one.
    DeleteSave();
    int frames = 0;
    while (!SaveExists() && frames < 600) {
      Step();
      ++frames;
    }
    ASSERT_TRUE(SaveExists());
    if (restingFrames < 0) {
      restingFrames = frames;
      // 0.05 s is 3 frames, so 237 to 243 frames pass.
      EXPECT_NEAR(frames / 60.0, 4.0, 0.05);
    } else {
      EXPECT_EQ(frames, restingFrames + c.extraFrames);
    }
    DeleteSave();
    // Longer than the 4 s wait, so a timer that started over would show itself.
    StepSeconds(6);
    EXPECT_FALSE(SaveExists()) << "two saves, no more";
    engine::DestroyImmediate(&battery->gameObject());
  }
}

TEST_F(LooseItemTest, ItemsLightUpNearThePlayerAndInsideAnOutlineHelper) {
  Make("Player")->AddComponent<FPSAnimatorController>();
  InventoryItemObject* nearby = WorldItem("Battery", {0, 0.1f, 5});
  InventoryItemObject* far = WorldItem("Battery", {0, 0.1f, 15});
  Step(3);
  ASSERT_TRUE(nearby->outline && far->outline);
  EXPECT_TRUE(nearby->outline->enabled()) << "within 10 m of the player's chest";
  EXPECT_FALSE(far->outline->enabled());

  engine::GameObject* helper = Make("OutlineHelper");
  helper->tag(InventoryItemObject::kOutlineHelperTag);
  // The volume is centred over the far battery, well within its radius of 2. The player has not
  // moved, so only the helper can have lit the outline.
  helper->transform().position({0, 0.5f, 15});
  auto* sphere = helper->AddComponent<engine::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 2;
  Step(3);
  EXPECT_TRUE(far->outline->enabled()) << "inside the helper's volume";
  helper->transform().position({0, 0.5f, 40});
  Step(3);
  EXPECT_FALSE(far->outline->enabled()) << "the volume left it";
}

// The helper is put right on the hand's anchor, where it would light a loose item; being held has
// to win. The outline is checked once before the helper exists, so a dark result afterwards is not
// a change.
TEST_F(LooseItemTest, AHeldItemStaysDarkInAnOutlineHelper) {
  Stock("Battery");
  Slot(0).ClickOnSlot();
  Step(3);
  InventoryItemObject* held = Held();
  ASSERT_TRUE(held && held->outline);
  EXPECT_FALSE(held->outline->enabled());
  engine::GameObject* helper = Make("OutlineHelper");
  helper->tag(InventoryItemObject::kOutlineHelperTag);
  helper->transform().position(anchor->transform().position());
  auto* sphere = helper->AddComponent<engine::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 2;
  Step(3);
  EXPECT_FALSE(held->outline->enabled());
}

}  // namespace
}  // namespace game
