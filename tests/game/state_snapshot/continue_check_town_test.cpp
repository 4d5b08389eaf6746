// The continue check on the shipped town: from a new game, the first quests go to the menu
// through the pause panel and back by Continue, and come back as they were; a save that is
// lost on the way is named by what the continued game is missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/application.h"
#include "game/state_snapshot/continue_check.h"
#include "game/town/town_fixture.h"

namespace game {
namespace {

class ContinueCheckTown : public TownTest {
 protected:
  // Runs the game with the check looking on, as a run loop does, for at most `seconds`; stops
  // early once the check is idle after `until` visits.
  void Run(double seconds, int until = -1) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      check.BeforeFrame();
      if (check.failed()) return;
      if (until >= 0 && check.passed() >= until && !check.busy()) break;
      Step();
    }
    // The continued game is another scene: the fixture's services are its own again.
    body = FPSAnimatorController::Instance();
    story = Storyline::Instance();
  }
  std::string Differences() const {
    std::string text;
    for (const std::string& line : check.differences()) text += line + "\n";
    return text;
  }

  ContinueEachQuest check;
};

TEST_F(ContinueCheckTown, TheFirstQuestsComeBackFromTheMenuAsTheyWere) {
  LoadNewGameFromMenu();
  Run(60, 1);  // the rest of the intro, then "FindInfo" at its end
  ASSERT_FALSE(check.failed()) << Differences();
  ASSERT_EQ(check.passed(), 1);
  ASSERT_TRUE(body && story);
  EXPECT_TRUE(story->IsInActiveQuests("FindInfo"));

  // Up the sidewalk, then a quest starts there: the continued game puts the player back here.
  const engine::Vector3 from = PlayerPosition();
  ASSERT_TRUE(WalkTo(from + engine::Vector3{0, 0, 8}));
  const engine::Vector3 at = PlayerPosition();
  story->StartQuest("FindKeyCards");
  Run(30, 2);
  ASSERT_FALSE(check.failed()) << Differences();
  EXPECT_EQ(check.passed(), 2);
  ASSERT_TRUE(body && story);
  EXPECT_TRUE(story->IsInActiveQuests("FindKeyCards"));
  EXPECT_LT(GroundDistance(PlayerPosition(), at), 0.1f);
}

TEST_F(ContinueCheckTown, ALostSaveIsNamedByWhatTheContinuedGameMisses) {
  LoadNewGameFromMenu();
  Run(60, 1);
  ASSERT_EQ(check.passed(), 1);
  story->StartQuest("FindKeyCards");
  // The quest's start wrote the save; as if the disk lost it before the player came back.
  std::filesystem::remove(engine::Application::persistentDataPath() / "save.dat");
  Run(30, 2);
  ASSERT_TRUE(check.failed());
  const std::string said = Differences();
  EXPECT_NE(said.find("quest FindKeyCards: active vs not started"), std::string::npos) << said;
  EXPECT_NE(said.find("quest FindInfo: active vs not started"), std::string::npos) << said;
}

}  // namespace
}  // namespace game
