// The weapon's energy bar on the HUD: which blocks are lit for a charge, what a shot and a
// reload change, and that it exists only while the weapon is held.
#include <gtest/gtest.h>

#include <string>

#include "bar_fixture.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/inventory/ammo_count_screen.h"
#include "game/inventory/gun_helper.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/player/stamina_restore_helper.h"

namespace game {
namespace {

// Checks the energy bar through the events that drive it. Raising e_TakeUsableObjToHands with a
// weapon makes the screen build one block per shot of capacity, lit according to the gun's charge,
// and e_ThrowObjFromHands takes the bar down again. Shots and reloads are sent to the screen
// directly. Most results are compared as a string of lit and dark blocks. The screen must have had
// its first Step before an event is raised, which the constructor sees to.
class AmmoScreenTest : public testing_support::UiTest {
 protected:
  AmmoScreenTest() {
    engine::GameObject* canvas = MakeCanvas("HUD");
    engine::GameObject* screenObject = Element("AmmoCountScreen", canvas, 0, 0, 400, 60);
    frame = ImageAt("Frame", screenObject, 0, 0, 400, 60);
    engine::Image* block = ImageAt("EnergyBlock", canvas, 0, 0, 40, 40);
    screen = screenObject->AddComponent<AmmoCountScreen>();
    // The template lies on the canvas and not under the frame, so it is not among the frame's
    // children.
    screen->energyBlockTemplate = block;
    Step();
  }
  // A held weapon of `capacity` shots with `charge` of them loaded.
  InventoryItemObject* Weapon(int capacity, int charge, ItemType type = ItemType::ElectroWeapon) {
    // Created dormant so that the gun's counts and the item definition are in place when the
    // components wake.
    engine::GameObject* go = engine::GameObject::CreateDormant("Weapon");
    auto* gun = go->AddComponent<GunHelper>();
    gun->maxLoadCount = capacity;
    gun->currentLoadCount = charge;
    auto* item = go->AddComponent<InventoryItemObject>();
    item->inventoryItemDefinition = MakeItem("Weapon", type, false, 1, true);
    go->Awaken();
    return item;
  }
  // The blocks in list order: '#' lit, '.' dark.
  std::string Pattern() const {
    std::string out;
    // A missing block is drawn dark too, so the string is always as long as the list.
    for (const auto& b : screen->blocksList) out += b && AmmoCountScreen::IsLit(*b) ? '#' : '.';
    return out;
  }
  bool FrameShown() const { return frame->gameObject().activeSelf(); }

  engine::Image* frame = nullptr;
  AmmoCountScreen* screen = nullptr;
};

TEST_F(AmmoScreenTest, TheFrameIsTheFirstChildAndStartsHidden) {
  EXPECT_EQ(screen->mainImage.get(), frame);
  EXPECT_FALSE(FrameShown());
  EXPECT_FALSE(screen->isActive);
}

// The dark blocks come first: 2 of 5 gives "...##", and a shot turns the first lit one dark,
// "....#". A charge above capacity lights only the blocks there are (7 of 3 gives "###"), and a
// shot at an empty bar changes nothing.
TEST_F(AmmoScreenTest, BlocksAreLitFromTheEndAndAShotDarkensTheFirstLitOne) {
  struct Case {
    int capacity, charge, shots;
    const char* expected;
  } cases[] = {
      {5, 2, 0, "...##"}, {5, 2, 1, "....#"}, {5, 5, 0, "#####"},
      {5, 5, 2, "..###"}, {5, 0, 0, "....."}, {5, 0, 1, "....."},
      {3, 7, 0, "###"},   {4, 1, 1, "...."},  {1, 1, 0, "#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.capacity) + " blocks, " + std::to_string(c.charge) + " lit, " +
                 std::to_string(c.shots) + " shots");
    InventoryItemObject* weapon = Weapon(c.capacity, c.charge);
    InventoryForPlayer::e_TakeUsableObjToHands.Raise(weapon);
    for (int i = 0; i < c.shots; ++i) screen->DischargeOneBlock();
    EXPECT_EQ(Pattern(), c.expected);
    EXPECT_EQ(screen->EnergyBlocksCount(), c.capacity);
    EXPECT_TRUE(FrameShown());
    // The bar is taken down before the weapon is destroyed, so every case starts with empty hands
    // and no blocks.
    InventoryForPlayer::e_ThrowObjFromHands.Raise();
    engine::Destroy(&weapon->gameObject());
    Step();
  }
}

TEST_F(AmmoScreenTest, AReloadLightsEveryBlock) {
  InventoryForPlayer::e_TakeUsableObjToHands.Raise(Weapon(4, 0));
  EXPECT_EQ(Pattern(), "....");
  screen->Reload();
  EXPECT_EQ(Pattern(), "####");
  screen->DischargeOneBlock();
  // After the reload the first lit block is the front one again, so the next shot starts there.
  EXPECT_EQ(Pattern(), ".###");
}

TEST_F(AmmoScreenTest, EmptyHandsTakeTheBarDownAndTheNextWeaponBuildsItAgain) {
  InventoryForPlayer::e_TakeUsableObjToHands.Raise(Weapon(5, 3));
  ASSERT_EQ(screen->blocksList.size(), 5u);
  // This reference turns false once its object is destroyed, so it can tell a destroyed block from
  // one merely dropped from the list.
  engine::Ref<engine::Image> firstBlock = screen->blocksList.front();
  InventoryForPlayer::e_ThrowObjFromHands.Raise();
  EXPECT_FALSE(FrameShown());
  EXPECT_FALSE(screen->isActive);
  EXPECT_TRUE(screen->blocksList.empty());
  // The list empties at once, but the block objects are gone only after the next frame.
  Step();
  EXPECT_FALSE(firstBlock) << "the old blocks are destroyed";
  InventoryForPlayer::e_TakeUsableObjToHands.Raise(Weapon(3, 1));
  EXPECT_EQ(Pattern(), "..#");
  EXPECT_TRUE(FrameShown());
}

TEST_F(AmmoScreenTest, TakingTheWeaponAgainWhileShownRebuildsItsBlocks) {
  InventoryItemObject* weapon = Weapon(5, 4);
  InventoryForPlayer::e_TakeUsableObjToHands.Raise(weapon);
  screen->DischargeOneBlock();
  // The view ray lost a target: the hands announce the held weapon again.
  weapon->GetComponent<GunHelper>()->currentLoadCount = 3;
  // The bar is rebuilt from the gun's count, 3 of 5. The size check shows that the old blocks were
  // replaced: adding to them would give 10.
  InventoryForPlayer::e_TakeUsableObjToHands.Raise(weapon);
  EXPECT_EQ(Pattern(), "..###");
  EXPECT_EQ(screen->blocksList.size(), 5u);
}

TEST_F(AmmoScreenTest, OtherUsableItemsShowNoBar) {
  engine::GameObject* go = engine::GameObject::CreateDormant("Drink");
  // A usable item like the weapon, but with no gun on it and so no charge to show.
  go->AddComponent<StaminaRestoreHelper>();
  auto* drink = go->AddComponent<InventoryItemObject>();
  drink->inventoryItemDefinition = MakeItem("Drink", ItemType::EnrgyDrink, false, 1, true);
  go->Awaken();
  InventoryForPlayer::e_TakeUsableObjToHands.Raise(drink);
  EXPECT_TRUE(screen->blocksList.empty());
  EXPECT_FALSE(FrameShown());
}

TEST_F(AmmoScreenTest, BlocksShareTheFrameAndKeepInsideIt) {
  InventoryForPlayer::e_TakeUsableObjToHands.Raise(Weapon(4, 4));
  Step();
  // Starts below any valid anchor, so a first block that begins at 0 passes the overlap check.
  float lastRight = -1;
  for (const auto& block : screen->blocksList) {
    ASSERT_TRUE(block);
    // Being children of the frame, the blocks are hidden and shown along with it.
    EXPECT_EQ(block->transform().parent(), &frame->transform());
    engine::RectTransform& rt = engine::RectTransformOf(block->gameObject());
    // Anchors are fractions of the parent's width, so 0 to 1 means inside the frame whatever its
    // size in pixels.
    EXPECT_GE(rt.anchorMin.x, 0);
    EXPECT_LE(rt.anchorMax.x, 1);
    EXPECT_GT(rt.anchorMin.x, lastRight) << "blocks do not overlap";
    lastRight = rt.anchorMax.x;
  }
}

}  // namespace
}  // namespace game
