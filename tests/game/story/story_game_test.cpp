// The whole road of a game's story in the headless world: from the menu, New Game plays the
// intro in the game scene and hands the player over with the first quests; Continue brings
// the same game back with its quests and help entries and without a word.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/framework/menu_controller.h"
#include "story_street_fixture.h"

namespace game {
namespace {

using testing::ElementsAre;

// Drives the game through its real menu instead of the test street, to see the story begin and
// later come back. The fixture is built without the finished-intro preference and loads no scene
// of its own, so FromMenu has to run before Entry, Text or TakeQueued, which use the story, hud
// and hints pointers it fills. The tests then step the world with WatchShown, which both passes
// the time and collects the messages for the checks after it.
class StoryGame : public StoryStreet {
 protected:
  StoryGame() : StoryStreet(/*introComplete=*/false) {}
  // Replaces the fixture's load of the test street; story, hud and hints stay null until FromMenu
  // sets them.
  void SetUp() override {}
  // From the menu, by its own button, until the game scene has taken over.
  void FromMenu(const char* button) {
    ASSERT_TRUE(testing_support::Succeeded(engine::SceneManager::TryLoadScene("MainMenu")));
    Step(5);
    MenuController* menu = MenuController::Instance();
    ASSERT_TRUE(menu);
    if (std::string(button) == "NewGame")
      menu->NewGameClick();
    else
      menu->ContinueClick();
    // Waits at most 600 frames, ten seconds at the 60 frames a second WatchShown counts with; the
    // assert after the loop tells a timeout from an arrival.
    for (int frame = 0; frame < 600 && engine::SceneManager::GetActiveScene().name != "Game";
         ++frame)
      Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
    story = Storyline::Instance();
    hud = CanvasUIController::Instance();
    hints = PopUpMassages::Instance();
    ASSERT_TRUE(story && hud && hints);
  }
  engine::GameObject* Obj(const char* name) { return engine::GameObject::Find(name); }
};

TEST_F(StoryGame, ANewGamePlaysTheIntroAndHandsThePlayerOverWithTheFirstQuests) {
  FromMenu("NewGame");
  // Has to come before the next step: the list expected below opens with the StartQuest of
  // Arrival, which is already under way three steps later.
  RecordStoryEvents();
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  ASSERT_TRUE(body);
  Step(3);
  EXPECT_TRUE(Obj("PlayerCar")) << "the intro's car shows";
  EXPECT_TRUE(Obj("JoIntro"));
  EXPECT_FALSE(Obj("ParkedCar"));
  EXPECT_FALSE(body->gameObject().activeSelf());
  EXPECT_TRUE(body->controlDisabled);
  EXPECT_TRUE(story->IsInActiveQuests("Arrival"));
  EXPECT_FALSE(engine::Preferences::HasKey("IntroComplete"));

  std::vector<std::string> shown = WatchShown(40);
  EXPECT_EQ(engine::Preferences::GetInt("IntroComplete"), 1);
  EXPECT_TRUE(GlobalSettings::GetNewGameStarted());
  EXPECT_TRUE(story->IsInCompletedeQuests("Arrival"));
  EXPECT_FALSE(story->IsInActiveQuests("Arrival"));
  EXPECT_TRUE(story->IsInActiveQuests("FindInfo"));
  EXPECT_THAT(events, ElementsAre("StartQuest", "FinishQuest", "FinishQuestWithName:Arrival",
                                  "StartQuest"));
  EXPECT_TRUE(body->gameObject().activeSelf());
  EXPECT_FALSE(body->controlDisabled);
  EXPECT_FALSE(Obj("PlayerCar"));
  EXPECT_FALSE(Obj("JoIntro"));
  EXPECT_TRUE(Obj("ParkedCar"));
  EXPECT_TRUE(Entry("FindInfo"));

  // The intro-end hints, in their order, after the arrival's start message.
  std::vector<std::string> expected = {Text("HelloVee"), Text("Secretary"), Text("MainTask"),
                                       Text("MainTask_1")};
  // The four texts must stand next to each other in this order. If they don't, the search returns
  // the end of the list, and the look for FindInfo from there fails as well.
  auto at = std::search(shown.begin(), shown.end(), expected.begin(), expected.end());
  EXPECT_NE(at, shown.end()) << testing::PrintToString(shown);
  EXPECT_NE(std::find(at, shown.end(), Text("FindInfo")), shown.end())
      << "the new quest's message follows them";
}

TEST_F(StoryGame, ContinuingRestoresTheQuestsAndTheirEntriesWithoutAWord) {
  FromMenu("NewGame");
  WatchShown(40);
  story->StartQuest("FindKeyCards");
  ASSERT_TRUE(story->IsInActiveQuests("FindInfo"));
  StepSeconds(10);

  FromMenu("Continue");
  RecordStoryEvents();
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  // Takes what loading has already queued, before a step can show it; it is put back in front of
  // the watched messages below, so the check for silence covers both.
  std::vector<std::string> queued = TakeQueued();
  Step(5);
  ASSERT_EQ(story->activeQuests.size(), 2u);
  EXPECT_EQ(story->activeQuests[0]->questName, "FindInfo");
  EXPECT_EQ(story->activeQuests[1]->questName, "FindKeyCards");
  EXPECT_THAT(story->completedQuestsNames, ElementsAre("Arrival"));
  ASSERT_TRUE(Entry("FindInfo") && Entry("FindKeyCards"));
  EXPECT_EQ(Entry("FindKeyCards")->_text->text, Text("FindKeyCards"));
  EXPECT_FALSE(Obj("PlayerCar")) << "no intro on a continued game";
  EXPECT_TRUE(Obj("ParkedCar"));
  EXPECT_TRUE(body->gameObject().activeSelf());
  EXPECT_FALSE(body->controlDisabled);
  std::vector<std::string> shown = WatchShown(15);
  shown.insert(shown.begin(), queued.begin(), queued.end());
  for (const char* quiet : {"FindInfo", "FindKeyCards", "HelloVee", "Arrival"})
    EXPECT_EQ(std::find(shown.begin(), shown.end(), Text(quiet)), shown.end()) << quiet;
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace game
