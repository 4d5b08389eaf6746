// The help panel's entries: the colour code's squares and the hint button's reward.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/ui/find_element.h"
#include "game/ai/ai_data_about_player.h"
#include "story_street_fixture.h"

namespace game {
namespace {

using engine::Color;

// Starts quests and presses hint buttons, then reads the entries' squares, the queued messages and
// the effect of the reward. The advert is replaced by a StoryHooks::showRewarded stub that keeps
// the callback it receives, so the test itself decides when the reward arrives. A quest entry
// passes the callback that takes a hint id, while the ghost entry passes the plain one with an
// empty id. Pressing the button alone must change nothing in the game; only running the kept
// callback does.
TEST_F(StoryStreet, AColourCodeColoursTheSquaresAndShowsTheirShapesOnlyWhenTheCountsMatch) {
  const Color white = Color::white();
  // The shapes of the colour panel's slots: a disc for 0, a triangle for 1, a square for 2.
  const std::string o = "\u25CF", A = "\u25B2", X = "\u25A0";
  struct Case {
    const char* code;
    bool graphic;
    std::vector<Color> squares;  // the template has four, white
    std::vector<std::string> shapes;
    bool rowShown;
  };
  // Each digit picks a colour and a shape for the square at its own position: "0120" gives red
  // disc, green triangle, blue square, red disc. The length is compared with the four squares
  // first, so "012" and "01201" colour nothing and hide the row. "0a92" has four characters and
  // passes, so its row shows, with only the 'a' and '9' squares left white and without a shape.
  const Case cases[] = {
      {"0120",
       true,
       {Color::red(), Color::green(), Color::blue(), Color::red()},
       {o, A, X, o},
       true},
      {"2211",
       true,
       {Color::blue(), Color::blue(), Color::green(), Color::green()},
       {X, X, A, A},
       true},
      {"012", true, {white, white, white, white}, {"", "", "", ""}, false},    // one digit fewer
      {"01201", true, {white, white, white, white}, {"", "", "", ""}, false},  // one more
      {"0a92",
       true,
       {Color::red(), white, white, Color::blue()},
       {o, "", "", X},
       true},                                                                  // not 0..2
      {"0120", false, {white, white, white, white}, {"", "", "", ""}, false},  // a keypad code
      {"", true, {white, white, white, white}, {"", "", "", ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + (c.graphic ? " graphic" : " keypad"));
    story->StartQuest("PanelColours", false, c.graphic, c.code);
    HintSlot* entry = Entry("PanelColours");
    ASSERT_TRUE(entry);
    // Stops the test here on a wrong count, since the loop below indexes four images without a
    // further check.
    ASSERT_EQ(entry->images.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(entry->images[i]->color, c.squares[i]) << i;
      engine::Text* shape =
          engine::FindChildComponent<engine::Text>(entry->images[i]->transform(), "Shape");
      ASSERT_TRUE(shape) << i;
      EXPECT_EQ(shape->text, c.shapes[i]) << i;
    }
    EXPECT_EQ(entry->listParent->activeSelf(), c.rowShown);
    // The next case starts the same quest name again, so this one is finished and given a frame to
    // clear before its entry is looked up anew.
    story->FinishQuest("PanelColours");
    Step();
  }
}

TEST_F(StoryStreet, TheHintButtonPaysWithTheQuestsMarkers) {
  std::string askedFor;
  std::function<void(const std::string&)> reward;
  StoryHooks::Get().showRewarded = [&](std::function<void()> callback,
                                       std::function<void(const std::string&)> hintCallback,
                                       const std::string& hintId) {
    // A quest's hint must leave the plain callback empty, so that only the one with the id can
    // pay.
    EXPECT_FALSE(callback);
    askedFor = hintId;
    reward = hintCallback;
  };
  story->StartQuest("VaultCode");
  Entry("VaultCode")->hintButton->onClick.Invoke();
  EXPECT_EQ(askedFor, "VaultCode");
  // Calling an empty std::function throws, so the test ends here if the button never reached the
  // hook.
  ASSERT_TRUE(reward);
  Step();
  Quest* quest = story->FindActiveQuest("VaultCode");
  EXPECT_FALSE(quest->questHintImages[0]->gameObject().activeSelf()) << "not before the advert";
  reward(askedFor);  // the advert was watched
  Step();
  EXPECT_TRUE(quest->questHintImages[0]->gameObject().activeSelf());
}

TEST_F(StoryStreet, TheGhostEntryPaysWithGhostMode) {
  std::function<void()> reward;
  StoryHooks::Get().showRewarded = [&](std::function<void()> callback,
                                       std::function<void(const std::string&)> hintCallback,
                                       const std::string& hintId) {
    EXPECT_FALSE(hintCallback);
    EXPECT_EQ(hintId, "");
    reward = callback;
  };
  HintSlot* ghost = engine::FindChildComponent<HintSlot>(
      HelpPanelController::Instance()->transform(), "GhostModeSlot");
  ASSERT_TRUE(ghost && ghost->ghostModeHint);
  HelpPanelController::Instance()->OpenPanel();  // the entry binds its button as it first shows
  // Half a second of frames lets the entry become active and bind its button; a press before that
  // would reach no listener.
  StepSeconds(0.5);
  ghost->hintButton->onClick.Invoke();
  ASSERT_TRUE(reward);
  AIDataAboutPlayer* ai = AIDataAboutPlayer::Instance();
  ASSERT_TRUE(ai);
  EXPECT_FALSE(ai->ghostMode);
  reward();
  Step();
  EXPECT_TRUE(ai->ghostMode);
}

TEST_F(StoryStreet, WithoutNetworkTheHintButtonSaysSo) {
  story->StartQuest("VaultCode");
  // The reachable case runs first and must queue nothing, which ties the message in the second
  // pass to the lost network and not to the press.
  for (auto reach : {engine::NetworkReachability::ReachableViaLocalAreaNetwork,
                     engine::NetworkReachability::NotReachable}) {
    engine::Application::internetReachability(reach);
    // Empties the queue of whatever the quest start or the previous pass left there, so the next
    // read holds only what this press adds.
    TakeQueued();
    Entry("VaultCode")->hintButton->onClick.Invoke();
    bool offline = reach == engine::NetworkReachability::NotReachable;
    EXPECT_EQ(TakeQueued(),
              offline ? std::vector<std::string>{Text("NoInternet")} : std::vector<std::string>{});
  }
  // The reachability is set through a static call and does not belong to the fixture, so it is put
  // back for the tests that follow.
  engine::Application::internetReachability(
      engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
}  // namespace game
