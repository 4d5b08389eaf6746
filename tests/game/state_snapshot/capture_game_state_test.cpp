// The state is read off the live world of real scenes: a small street with items and the bar,
// the door hall with its locks and keypads, and the town; what a player changes shows up in
// the difference, and two readings of an unchanged world agree to the bit.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "game/interactives/automatic_door_system.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_system.h"
#include "game/scene_check/scene_finding.h"
#include "game/state_snapshot/game_state.h"
#include "game/story/storyline.h"
#include "support/result_check.h"
#include "support/world_fixture.h"

namespace game {
namespace {

// Each test takes a reading of a running scene, changes the world through its live objects, takes
// a second reading and checks what the difference says. Load has to come first: it points the
// engine at the data directory, loads the scene and steps it, so start-up work has run before the
// first reading. The first reading is a value kept in the test, so later changes to the scene can
// be compared with it.
class LiveGameState : public testing_support::WorldTest {
 protected:
  void Load(const char* scene, int frames = 20) {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene(scene)));
    Step(frames);
  }
  // A prefix test: rfind with position 0 can match only at the start of a line, so a phrase
  // further along does not count.
  static bool Has(const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  }
};

TEST_F(LiveGameState, AStreetsItemsAndPlayerAreReadAndAMovedItemIsNamed) {
  Load("test/InventoryStreet");
  const GameState before = CaptureGameState();
  EXPECT_TRUE(before.hasPlayer);
  EXPECT_FALSE(before.storylineItems.empty() && before.looseItems.empty());
  // No frame runs between the two readings, so a different hash could only come from the reading
  // itself.
  EXPECT_EQ(HashGameState(before), HashGameState(CaptureGameState()));

  InventorySystem* items = InventorySystem::Instance();
  ASSERT_NE(items, nullptr);
  InventoryItemObject* moved = nullptr;
  // The last live object wins here, and empty references are skipped. The storyline objects are a
  // fallback, used when this loop found nothing.
  for (auto& ref : items->instantiatedWorldObjects)
    if (ref) moved = ref.get();
  for (auto& ref : items->storylineObjects)
    if (!moved && ref) moved = ref.get();
  ASSERT_NE(moved, nullptr);
  engine::Transform& t = moved->transform();
  // No Step follows, so neither physics nor scripts can move anything else and exactly one line is
  // expected.
  t.position(t.position() + engine::Vector3{0.4f, 0, 0});
  const std::vector<std::string> diff = DiffGameStates(before, CaptureGameState());
  ASSERT_EQ(diff.size(), 1u);
  EXPECT_NE(diff[0].find("moved 0.40 m"), std::string::npos) << diff[0];
}

TEST_F(LiveGameState, TheDoorHallsLocksCodesAndQuestsAreReadAndChangesNamed) {
  Load("test/DoorsHall");
  const GameState before = CaptureGameState();
  ASSERT_FALSE(before.doors.empty());
  EXPECT_FALSE(before.codes.empty()) << "the keypads make their codes at start";
  for (const GameState::Code& c : before.codes) EXPECT_FALSE(c.code.empty()) << c.path;

  AutomaticDoorSystem* door = engine::FindObjectOfType<AutomaticDoorSystem>();
  ASSERT_NE(door, nullptr);
  // Read first so the test holds whichever way the scene sets the door: one that starts locked
  // must give "locked vs open".
  const bool wasLocked = door->ClosedForPlayer();
  door->ClosedForPlayer(!wasLocked);
  ASSERT_TRUE(Storyline::Instance());
  Storyline::Instance()->StartQuest("VaultCode");
  // A frame of the whole scene may change more than the door and the quest, so the expected lines
  // are searched for and the list's length is not checked.
  Step();
  const std::vector<std::string> diff = DiffGameStates(before, CaptureGameState());
  const std::string lock = wasLocked ? ": locked vs open" : ": open vs locked";
  EXPECT_TRUE(Has(diff, "door " + ObjectPath(door->gameObject()) + lock))
      << ::testing::PrintToString(diff);
  EXPECT_TRUE(Has(diff, "quest VaultCode: not started vs active"))
      << ::testing::PrintToString(diff);
  EXPECT_NE(HashGameState(before), HashGameState(CaptureGameState()));
}

TEST_F(LiveGameState, TheTownIsReadWholeAndTwoReadingsAgree) {
  Load("Game", 60);
  const GameState a = CaptureGameState();
  EXPECT_TRUE(a.hasPlayer);
  EXPECT_GE(a.doors.size(), 5u);
  EXPECT_FALSE(a.codes.empty()) << "the town's keypads and colour doors carry codes";
  const GameState b = CaptureGameState();
  // The difference forgives small shifts in position, so the descriptions are compared as text
  // too.
  EXPECT_TRUE(DiffGameStates(a, b).empty());
  EXPECT_EQ(DescribeGameState(a), DescribeGameState(b));
}

}  // namespace
}  // namespace game
