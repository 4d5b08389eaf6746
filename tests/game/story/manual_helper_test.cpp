// The first-use tutorial hints: each once per game, and again after a new game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_ui_slot.h"
#include "game/story/manual_helper.h"
#include "story_street_fixture.h"

namespace game {
namespace {

// Calls the tutorial hints directly and through the inventory's static events, then reads the
// messages queued on the HUD. Each hint uses its name as a preference key: while the key is
// missing the hint is queued and 1 is stored, and once it is there a further call queues nothing.
// Starting a new game deletes the keys, which makes the hints available again. Tests that need a
// hint to be unseen delete its key first, because the scene's start may already have used it.
TEST_F(StoryStreet, EachTutorialHintShowsOncePerGameAndAgainAfterANewGame) {
  auto* helper = engine::GameObject::Find("ManualHelper")->GetComponent<ManualHelper>();
  ASSERT_TRUE(helper);
  struct Case {
    const char* key;
    std::function<void()> meet;  // the player meets the action
    // Whether the message carries an image; the inventory and discretion hints are text alone.
    bool picture;
  };
  const Case cases[] = {
      {"InteractHelp", [&] { helper->InteractHelp(); }, true},
      {"UseHelp", [&] { helper->UseHelp(); }, true},
      {"GrabHelp", [&] { helper->GrabHelp(); }, true},
      {"ThrowHelp", [&] { helper->ThrowHelp(); }, true},
      {"InventoryHelp", [&] { helper->InventoryHelp(); }, false},
      {"BeDiscreetHelp", [&] { helper->BeDiscreetHelp(); }, false},
      {"TrapHelp", [&] { helper->TrapHelp(ItemType::ElectromagneticTrap); }, true},
  };
  // The second round runs after NewGameReset and expects the same result for each hint as the
  // first.
  for (int game = 0; game < 2; ++game) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.key) + " in game " + std::to_string(game));
      engine::Preferences::DeleteKey(c.key);  // the street's start met some of them already
      hud->massageList.clear();
      c.meet();
      // Must stop the test on an empty list, because front() on one is undefined behaviour.
      ASSERT_EQ(hud->massageList.size(), 1u);
      const Massage& m = hud->massageList.front();
      // Compares the pointers: the message has to refer to the very hint object in the list, not
      // to an equal text.
      EXPECT_EQ(m.popUp, hints->GetHintByName(c.key)) << "held to the hint's show limit";
      EXPECT_EQ(static_cast<bool>(m.image), c.picture);
      EXPECT_EQ(engine::Preferences::GetInt(c.key), 1);
      c.meet();
      EXPECT_EQ(hud->massageList.size(), 1u) << "not twice in one game";
    }
    GlobalSettings::NewGameReset();
    for (const Case& c : cases) EXPECT_FALSE(engine::Preferences::HasKey(c.key)) << c.key;
  }
}

TEST_F(StoryStreet, TheTrapHintIsForTheTrapAlone) {
  auto* helper = engine::GameObject::Find("ManualHelper")->GetComponent<ManualHelper>();
  hud->massageList.clear();
  for (ItemType other : {ItemType::Battery, ItemType::RedKeyCard, ItemType::None})
    helper->TrapHelp(other);
  EXPECT_TRUE(hud->massageList.empty());
  // The key must stay unset too, or picking up another item first would use up the hint before the
  // trap is ever found.
  EXPECT_FALSE(engine::Preferences::HasKey("TrapHelp"));
}

TEST_F(StoryStreet, TheFirstItemInTheBarAndLookingAtTheClerkBringTheirHints) {
  // The street starts with the player facing the clerk, an interactive object.
  EXPECT_EQ(engine::Preferences::GetInt("InteractHelp"), 1);
  hud->massageList.clear();
  // The event without a type brings the general inventory hint and the typed one the trap hint, so
  // the queue must hold them in the order raised.
  InventoryUISlot::e_AddItemToSlot.Raise();
  InventoryUISlot::e_AddItemToSlotWithType.Raise(ItemType::ElectromagneticTrap);
  EXPECT_THAT(TakeQueued(), testing::ElementsAre(Text("InventoryHelp"), Text("TrapHelp")));
}

TEST_F(StoryStreet, TakingSomethingIntoTheHandsBringsTheThrowAndUseHints) {
  for (const char* key : {"UseHelp", "ThrowHelp"}) engine::Preferences::DeleteKey(key);
  hud->massageList.clear();
  InventoryForPlayer::e_TakeObjToHands.Raise();
  // A null object is enough here, since the hint depends on the event and not on what was taken.
  InventoryForPlayer::e_TakeUsableObjToHands.Raise(nullptr);
  EXPECT_THAT(TakeQueued(), testing::ElementsAre(Text("ThrowHelp"), Text("UseHelp")));
}

}  // namespace
}  // namespace game
