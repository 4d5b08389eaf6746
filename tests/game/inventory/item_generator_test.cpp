// Item generators: where in the box an item appears, the world-wide cap, the player's distance,
// the one-item volume, the rest after a cycle and a box that cannot hold what it drops.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "bar_fixture.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/prefab.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_system.h"
#include "game/inventory/item_generator.h"
#include "game/player/fps_animator_controller.h"
#include "support/world_fixture.h"

namespace game {
namespace {

// Runs item generators over a floor built in code and counts the crates that appear as time is
// stepped; the choice of the random drop point is checked on its own first. The fixture supplies
// the floor, the InventorySystem and a crate definition, and its Generator method places a trigger
// box and wakes it. From then on the tests follow one rhythm: a first drop 4 s into a cycle,
// further ones 2 s apart, then a rest of delayTime before the next cycle. They step to just before
// or just after these moments, so a changed delay upsets several of them.
TEST(GeneratorPoint, LiesInTheUpperHalfOfTheBox) {
  struct Case {
    engine::Vector3 center, size;
  } cases[] = {{{0, 0, 0}, {2, 2, 2}},
               {{5, 1, -3}, {1, 0.4f, 6}},
               {{-2, -10, 0}, {0.2f, 8, 0.2f}},
               {{0, 3, 0}, {4, 0, 4}}};
  // A fixed seed gives the same points on each run, so the spread checks below cannot fail by
  // chance now and then.
  engine::Random::InitState(7);
  for (const Case& c : cases) {
    engine::Bounds box(c.center, c.size);
    // Each starts at the opposite end of the upper half, so the samples have to pull them apart.
    float lowest = box.max().y, highest = box.center.y;
    for (int i = 0; i < 400; ++i) {
      engine::Vector3 p = ItemGenerator::GetRandomPointInBounds(box);
      EXPECT_GE(p.x, box.min().x);
      EXPECT_LE(p.x, box.max().x);
      EXPECT_GE(p.z, box.min().z);
      EXPECT_LE(p.z, box.max().z);
      EXPECT_GE(p.y, box.center.y) << "never in the lower half";
      EXPECT_LE(p.y, box.max().y);
      lowest = std::min(lowest, p.y);
      highest = std::max(highest, p.y);
    }
    // The whole upper half is used, not one height of it.
    float half = box.max().y - box.center.y;
    // The samples must come within a tenth of both ends. The box centred at height 1 and 0.4 high
    // has its upper half from 1 to 1.2, so they must reach down to 1.02 and up to 1.18. For the
    // flat box half is 0, and each point lies at its one height.
    EXPECT_LE(lowest, box.center.y + half * 0.1f);
    EXPECT_GE(highest, box.max().y - half * 0.1f);
  }
}

// A floor, an item template and a generator over the floor, built in code.
class GeneratorTest : public testing_support::WorldTest {
 protected:
  GeneratorTest() {
    engine::GameObject* floor = Make("Floor");
    // Half the thickness of 0.5 below zero puts the top at y = 0, where most generators stand. The
    // floor reaches 10 out from the middle to each side, which the tests with other positions
    // count on.
    floor->transform().position({0, -0.25f, 0});
    floor->transform().localScale({20, 0.5f, 20});
    floor->AddComponent<engine::BoxCollider>()->walkable = true;
    registry = Make("Inventory")->AddComponent<InventorySystem>();
    item = MakeItem("Crate", ItemType::Other, false);
    nlohmann::json node = {{"name", "CrateWorld"},
                           {"tag", "InventoryObject"},
                           {"components",
                            {{{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.2}}},
                             {{"type", "Rigidbody"}, {"mass", 0.5}},
                             {{"type", "InventoryItemObject"}}}}};
    item->itemWorldObject = std::make_shared<engine::Prefab>(
        "prefabs/test_crate.json", std::make_unique<nlohmann::json>(node));
  }

  // A generator whose box of `size` stands on the floor at `position`.
  ItemGenerator* Generator(engine::Vector3 position, engine::Vector3 size = {2, 1, 2}) {
    // Dormant until its box and its fields are set; on an object already awake the generator could
    // begin with default values. Awaken therefore comes last.
    engine::GameObject* go = engine::GameObject::CreateDormant("Generator");
    go->transform().position(position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    // Raised by half its height so that the bottom rests at the given position: a height of 1
    // spans 0 to 1, and drops start between 0.5 and 1.
    box->center = {0, size.y * 0.5f, 0};
    auto* generator = go->AddComponent<ItemGenerator>();
    generator->itemsForSpawn = {item};
    generator->delayTime = 10;
    go->Awaken();
    return generator;
  }
  // Loose items the generators made (each gets its InventoryItemObject).
  int ItemsInWorld() const {
    // Counts crates by object name across the whole world, whichever generator made them. A test
    // with several cases must clear them between cases.
    int n = 0;
    for (InventoryItemObject* i : engine::FindObjectsOfType<InventoryItemObject>())
      if (i->gameObject().name() == "CrateWorld") ++n;
    return n;
  }
  int LogCount(const std::string& part) const { return log.Count(part); }

  InventorySystem* registry = nullptr;
  std::shared_ptr<InventoryItemSC> item;
};

TEST_F(GeneratorTest, ADefaultVolumeHoldsOneItemDroppedAfterFourSeconds) {
  ItemGenerator* generator = Generator({0, 0, 0});
  // Longer than the 64.1 s stepped in this test, so the count at the end speaks for the first
  // cycle alone.
  generator->delayTime = 120;
  StepSeconds(3.9);
  EXPECT_EQ(ItemsInWorld(), 0);
  StepSeconds(0.2);
  EXPECT_EQ(ItemsInWorld(), 1);
  StepSeconds(60);
  EXPECT_EQ(ItemsInWorld(), 1) << "the volume holds one";
  ASSERT_EQ(generator->itemsInTrigger.size(), 1u) << "the dropped item fell into the volume";
  EXPECT_FALSE(generator->initInProcess);
}

TEST_F(GeneratorTest, AnItemCarriedOutStillCountsUntilItIsGone) {
  ItemGenerator* generator = Generator({0, 0, 0});
  StepSeconds(4.5);
  ASSERT_EQ(generator->itemsInTrigger.size(), 1u);
  InventoryItemObject* first = generator->itemsInTrigger.front().get();
  // Far outside the 2-wide box but still over the floor, so the crate lands there and lives on.
  first->transform().position({8, 0.5f, 8});  // carried away, never picked into the bar
  StepSeconds(20);                            // a whole rest and cycle later
  EXPECT_EQ(ItemsInWorld(), 1);
  engine::Destroy(&first->gameObject());
  // The cycle that started meanwhile ends at 6 s in; the next starts 10 s later and drops at 4.
  StepSeconds(15);
  EXPECT_EQ(ItemsInWorld(), 1) << "the gone item made room for exactly one more";
  EXPECT_EQ(generator->itemsInTrigger.size(), 1u);
}

TEST_F(GeneratorTest, LargerVolumesFillOneItemEveryTwoSeconds) {
  ItemGenerator* generator = Generator({0, 0, 0}, {3, 1.5f, 3});
  generator->maxItemsInTriggerCount = 3;
  StepSeconds(4.1);
  EXPECT_EQ(ItemsInWorld(), 1);
  StepSeconds(2);
  EXPECT_EQ(ItemsInWorld(), 2);
  StepSeconds(2);
  EXPECT_EQ(ItemsInWorld(), 3);
  // Takes in a rest and another cycle, which would drop at about 22 s, and still no fourth crate
  // may come.
  StepSeconds(30);
  EXPECT_EQ(ItemsInWorld(), 3);
}

TEST_F(GeneratorTest, NothingIsMadeWhileThePlayerIsNearAtTheCheck) {
  struct Case {
    engine::Vector3 player;
    int items;
  } cases[] = {{{5, 0, 0}, 0}, {{0, 0, 19.5f}, 0}, {{0, 0, 20.5f}, 1}, {{-30, 0, 0}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player.magnitude());
    engine::GameObject* player = Make("Player");
    player->transform().position(c.player);
    player->AddComponent<FPSAnimatorController>();
    ItemGenerator* generator = Generator({0, 0, 0});
    // Past the first drop at 4 s but short of a second cycle, which has to wait out a rest of 10 s
    // first. The cases at 19.5 and 20.5 close in on the limit from both sides.
    StepSeconds(8);
    EXPECT_EQ(ItemsInWorld(), c.items);
    engine::DestroyImmediate(&generator->gameObject());
    engine::DestroyImmediate(player);
    // Crates left lying would be counted in the next case.
    for (InventoryItemObject* i : engine::FindObjectsOfType<InventoryItemObject>())
      engine::DestroyImmediate(&i->gameObject());
  }
}

TEST_F(GeneratorTest, ThePlayerIsMeasuredOnceACycleBeforeTheFirstItem) {
  ItemGenerator* generator = Generator({0, 0, 0}, {3, 1.5f, 3});
  generator->maxItemsInTriggerCount = 3;
  StepSeconds(4.1);
  ASSERT_EQ(ItemsInWorld(), 1);
  // The player walks up while the cycle goes on: it keeps filling the volume.
  engine::GameObject* player = Make("Player");
  player->AddComponent<FPSAnimatorController>();
  // Now 8.3 s in, past the drops at 6 and 8 s. A player this near stops a cycle that has yet to
  // begin, but not one under way.
  StepSeconds(4.2);
  EXPECT_EQ(ItemsInWorld(), 3);
  (void)player;
}

TEST_F(GeneratorTest, WithMoreThanSeventyLooseItemsNothingIsMade) {
  struct Case {
    int loose;
    bool made;
  } cases[] = {{69, true}, {70, true}, {71, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loose);
    // Empty references do, because the cap looks at the length of the list. With 70 entries an
    // item is still made and with 71 it is not.
    registry->instantiatedWorldObjects.assign(static_cast<size_t>(c.loose),
                                              engine::Ref<InventoryItemObject>());
    ItemGenerator* generator = Generator({0, 0, 0});
    Step();  // its Start finds its box
    // Called directly, so the cap is tested without waiting for a cycle; the result tells whether
    // an item was made.
    EXPECT_EQ(generator->GenerateItem(), c.made);
    EXPECT_EQ(ItemsInWorld(), c.made ? 1 : 0);
    engine::DestroyImmediate(&generator->gameObject());
    for (InventoryItemObject* i : engine::FindObjectsOfType<InventoryItemObject>())
      engine::DestroyImmediate(&i->gameObject());
  }
}

TEST_F(GeneratorTest, AFullWorldEndsEachCycleAtOnceAndRestsAgain) {
  registry->instantiatedWorldObjects.assign(71, engine::Ref<InventoryItemObject>());
  ItemGenerator* generator = Generator({0, 0, 0});
  StepSeconds(4.1);
  EXPECT_EQ(ItemsInWorld(), 0);
  EXPECT_FALSE(generator->initInProcess) << "the cycle ended at its first try";
  registry->instantiatedWorldObjects.clear();
  StepSeconds(9.8);  // the restart comes 10 s after the end, the drop 4 s after that
  EXPECT_EQ(ItemsInWorld(), 0);
  // Brings the time to 18.1 s: the cycle ended at 4, the next began at 14 and drops at 18.
  StepSeconds(4.2);
  EXPECT_EQ(ItemsInWorld(), 1);
}

TEST_F(GeneratorTest, ABoxThatCannotHoldWhatItDropsSpawnsNothingAndSaysSoOnce) {
  // The floor is 0.5 thick with its top at 0, and the first box spans -3 to -2, wholly beneath it.
  // The second stands at x = 40, while the floor ends at 10.
  struct Case {
    const char* what;
    engine::Vector3 position;
    const char* says;
  } cases[] = {
      {"under the floor", {0, -3, 0}, "no floor inside its box"},
      {"beside the floor", {40, 0, 0}, "no floor inside its box"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The message is counted per case, so the lines of the case before must go.
    log.Clear();
    ItemGenerator* generator = Generator(c.position);
    // Long enough for a second cycle to meet the same trouble; a count of 1 afterwards shows that
    // the message is not repeated.
    StepSeconds(30);  // two cycles
    EXPECT_EQ(ItemsInWorld(), 0);
    EXPECT_EQ(LogCount("ItemGenerator \"Generator\" spawns nothing: " + std::string(c.says)), 1);
    engine::DestroyImmediate(&generator->gameObject());
  }
}

TEST_F(GeneratorTest, AFloorThatIsNotWalkableIsOffTheMesh) {
  engine::GameObject* table = Make("Table");
  // The table is 1 high and centred at 0.5, so its top is at 1, right where the generator stands.
  // The box has a solid surface under it, while the walkable floor at 0 lies below its reach, and
  // the message differs from the one for no floor.
  table->transform().position({6, 0.5f, 0});
  table->transform().localScale({2, 1, 2});
  table->AddComponent<engine::BoxCollider>();  // furniture: no walkable floor on it
  Generator({6, 1, 0});
  StepSeconds(30);
  EXPECT_EQ(ItemsInWorld(), 0);
  EXPECT_EQ(LogCount("spawns nothing: its box is off the navigation mesh"), 1);
}

}  // namespace
}  // namespace game
