// The message box on the HUD of the test street: its display time on the
// frame clock, the pause while a panel is open, and the skip tap in a dialog.
#include <string>

#include "engine/core/time.h"
#include "game/hud/hud_street_fixture.h"
#include "game/story/dialogs_helper.h"
#include "game/story/massage_box.h"
#include "game/story/massage_box_skipper.h"

namespace game {
namespace {

// Counts display time in frames, at 60 to the second, by stepping until the box is fully visible
// and then stepping on until it no longer is. Most tests therefore call StepUntilVisible before
// they measure, so that the opening animation is not counted. DialogsHelper::inTalk is static and
// decides whether a tap skips a line, so the destructor sets it back to false for the next test.
class MassageBoxTest : public HudStreet {
 protected:
  // The street's own arrival hint would join the messages under test.
  MassageBoxTest() { engine::GameObject::Find("HintOnArrival")->SetActive(false); }
  ~MassageBoxTest() override { DialogsHelper::inTalk = false; }
  MassageBox& Box() { return *MassageBox::Instance(); }
  // Open, and neither opening nor closing.
  bool FullyVisible() {
    // The alpha and the animator state must both agree, which shuts out the frames where the
    // content is still fading or the animation has not settled.
    return Box().Busy() && Box().text->color.a == 1 &&
           Box().animator->GetCurrentAnimatorStateInfo(0).IsName("MassageShown");
  }
  // Steps until the box shows its message fully; false if it never does.
  bool StepUntilVisible(int maxFrames = 120) {
    // Checks before each step, so a box that is already visible costs no frame and a later count
    // starts exactly here.
    for (int i = 0; i < maxFrames; ++i) {
      if (FullyVisible()) return true;
      Step();
    }
    return FullyVisible();
  }
  // Frames the message stays fully visible from now on.
  int FramesVisible(int maxFrames) {
    // A result equal to maxFrames means the message was still showing when counting stopped, so
    // callers pass a limit above the time they expect.
    int frames = 0;
    while (FullyVisible() && frames < maxFrames) {
      Step();
      ++frames;
    }
    return frames;
  }
  void TapBox() {
    engine::Vector2 p = engine::RectTransformOf(Box().gameObject()).screenRect().center();
    // Both events carry the same touch id and are queued before one Step, so the whole tap takes a
    // single frame.
    Input::PushEvent(InputEvent::TouchDown(5, p));
    Input::PushEvent(InputEvent::TouchUp(5, p));
    Step();
  }
};

TEST_F(MassageBoxTest, TheHudBindsTheBoxAndClosesItAtStart) {
  ASSERT_TRUE(MassageBox::Instance());
  EXPECT_EQ(hud->massageBox.get(), MassageBox::Instance());
  EXPECT_TRUE(Box().image && Box().text && Box().animator);
  EXPECT_FALSE(Box().Busy());
}

TEST_F(MassageBoxTest, AMessageStaysItsTimeOnTheFrameClockAndLongerByAPause) {
  struct Case {
    const char* what;
    float time;
    int pauseAfterFrames;  // -1: no pause
    int pauseFrames;
  };
  const Case cases[] = {
      {"3 s without a pause", 3, -1, 0},
      {"3 s with a 10 s pause in the middle", 3, 90, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The test talks to the box directly and not through the HUD, so it has to activate the closed
    // box itself.
    Box().gameObject().SetActive(true);
    Box().ShowMassage(nullptr, "hold", c.time);
    ASSERT_TRUE(StepUntilVisible());
    int frames = 0;
    if (c.pauseAfterFrames >= 0) {
      // 90 frames are 1.5 s, half of the message's time. With the 600 paused frames and the 90
      // still to run, the total is 780, which is 3 * 60 + 600.
      Step(c.pauseAfterFrames);
      frames += c.pauseAfterFrames;
      Box().PauseMassage();
      EXPECT_FALSE(Box().text->gameObject().activeSelf()) << "the text hides in a pause";
      EXPECT_FALSE(Box().image->gameObject().activeSelf());
      Step(c.pauseFrames);
      EXPECT_TRUE(Box().Busy()) << "its clock stood still";
      frames += c.pauseFrames;
      Box().UnPauseMassage();
      EXPECT_TRUE(Box().text->gameObject().activeSelf());
      EXPECT_FALSE(Box().image->gameObject().activeSelf()) << "no picture, none shown again";
    }
    frames += FramesVisible(60 * 30);
    EXPECT_NEAR(frames, (c.time * 60) + c.pauseFrames, 2);
    // Closing is animated, so the box stays busy for a while after the message stops being fully
    // visible; 120 frames is the most it may take.
    for (int i = 0; i < 120 && Box().Busy(); ++i) Step();
    EXPECT_FALSE(Box().Busy()) << "the closing animation ends with the box closed";
    EXPECT_EQ(Box().text->color.a, 0) << "and its content cleared to transparent";
  }
}

TEST_F(MassageBoxTest, APauseBeforeTheBoxOpensHoldsTheOpening) {
  Box().PauseMassage();
  Box().gameObject().SetActive(true);
  Box().ShowMassage(nullptr, "later", 1);
  // 60 frames equal the message's whole display time, yet the animator must still be in its
  // default state: the pause holds back the opening and uses up none of the message.
  Step(60);
  EXPECT_TRUE(Box().animator->GetCurrentAnimatorStateInfo(0).IsName("Default"));
  Box().UnPauseMassage();
  EXPECT_TRUE(StepUntilVisible());
}

TEST_F(MassageBoxTest, ATapDuringADialogEndsTheLineAndOutsideADialogDoesNothing) {
  struct Case {
    const char* what;
    bool inTalk;
    bool cut;
  };
  const Case cases[] = {
      {"in a dialog", true, true},
      {"outside a dialog", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogsHelper::inTalk = c.inTalk;
    hud->ShowMassage(Massage(nullptr, "a long line", 10));
    ASSERT_TRUE(StepUntilVisible());
    Step(30);
    TapBox();
    int more = FramesVisible(60 * 12);
    if (c.cut) {
      EXPECT_LE(more, 2) << "the line ends at once";
    } else {
      // 10 s are 600 frames, of which 30 passed before the tap and one inside TapBox, leaving 569
      // within a tolerance of 3.
      EXPECT_NEAR(more, 600 - 31, 3) << "the line runs its full time";
    }
    EXPECT_FALSE(Box().skipThisBlock) << "the skip is used up with the line";
    for (int i = 0; i < 120 && Box().Busy(); ++i) Step();
  }
}

TEST_F(MassageBoxTest, ATapOnAClosedBoxLeavesNoSkipForTheNextLine) {
  DialogsHelper::inTalk = true;
  TapBox();
  EXPECT_FALSE(Box().skipThisBlock);
  hud->ShowMassage(Massage(nullptr, "next", 1));
  ASSERT_TRUE(StepUntilVisible());
  // A skip left over from the tap would end this line at once, so the full 60 frames of its one
  // second show that none was kept.
  EXPECT_NEAR(FramesVisible(200), 60, 2);
}

}  // namespace
}  // namespace game
