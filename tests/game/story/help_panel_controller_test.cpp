// Opening and closing the help panel from the HUD's help button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/find_element.h"
#include "engine/ui/rect_transform.h"
#include "story_street_fixture.h"

namespace game {
namespace {

// Presses the HUD's buttons and calls the controller directly, then reads the panel's flags, the
// time scale, the message box and the quest entries. Opening and closing both take time, so a test
// checks the state right after the press and again after StepSeconds, which moves the panel on
// even while the time scale is 0. SetUp subscribes a lambda that captures the fixture to a static
// event, so TearDown has to unsubscribe it or the event would keep a dangling pointer.
class HelpPanel : public StoryStreet {
 protected:
  void SetUp() override {
    StoryStreet::SetUp();
    panel = HelpPanelController::Instance();
    box = MassageBox::Instance();
    ASSERT_TRUE(panel && box);
    HelpPanelController::e_HelpPanelActivated.Subscribe(this, [this] { ++activations; });
  }
  void TearDown() override { HelpPanelController::e_HelpPanelActivated.Unsubscribe(this); }
  // Looks at the first child, not the controller's own object, so the check relies on that child
  // staying first in the hierarchy.
  bool PanelShown() { return panel->transform().GetChild(0)->gameObject().activeSelf(); }

  HelpPanelController* panel = nullptr;
  MassageBox* box = nullptr;
  int activations = 0;
};

TEST_F(HelpPanel, TheHelpButtonOpensItWithTheGameStoppedAndContinueClosesIt) {
  ASSERT_TRUE(panel->helpBtn && panel->continueBtn);
  EXPECT_FALSE(PanelShown());
  panel->helpBtn->onClick.Invoke();
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(panel->inProcess);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(box->pauseMassage);

  panel->helpBtn->onClick.Invoke();  // while it opens: ignored
  StepSeconds(1);
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(panel->panelIsActive);
  EXPECT_FALSE(panel->inProcess);
  EXPECT_TRUE(PanelShown());
  panel->OpenPanel();  // while open: ignored
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(engine::Time::timeScale(), 0);

  panel->continueBtn->onClick.Invoke();
  EXPECT_TRUE(panel->inProcess);
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the game stays stopped while it closes";
  panel->ClosePanel();  // while it closes: ignored
  StepSeconds(1);
  EXPECT_FALSE(panel->panelIsActive);
  EXPECT_FALSE(panel->inProcess);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(box->pauseMassage);
}

TEST_F(HelpPanel, OpeningRewritesEveryEntryInTheCurrentLanguage) {
  story->StartQuest("VaultCode", false, false, "55");
  story->StartQuest("FindInfo");
  // Spoils both texts first, so a match after OpenPanel can only come from the opening itself.
  for (const char* q : {"VaultCode", "FindInfo"}) Entry(q)->_text->text = "stale";
  panel->OpenPanel();
  EXPECT_EQ(Entry("VaultCode")->_text->text, FillCode(Text("VaultCode"), "55"));
  EXPECT_EQ(Entry("FindInfo")->_text->text, Text("FindInfo"));
  StepSeconds(1);
  // The entries stand one under another in the open panel.
  engine::Rect first = engine::RectTransformOf(Entry("VaultCode")->gameObject()).screenRect();
  engine::Rect second = engine::RectTransformOf(Entry("FindInfo")->gameObject()).screenRect();
  // Screen y grows upward here: the second entry's top edge, y plus height, may touch the first
  // entry's bottom edge but not pass it.
  EXPECT_LE(second.y + second.height, first.y) << "the later entry lies wholly below";
}

TEST_F(HelpPanel, AStartedQuestFlashesTheHelpButtonUntilItIsPressed) {
  auto* flash = panel->helpBtn->GetComponent<engine::TimelinePlayer>();
  ASSERT_TRUE(flash);
  engine::Image* light =
      engine::FindChildComponent<engine::Image>(panel->helpBtn->transform(), "HelpHighlighted");
  ASSERT_TRUE(light);
  EXPECT_FALSE(flash->isPlaying());
  EXPECT_EQ(light->color.a, 0);

  story->StartQuest("FindInfo");
  StepSeconds(0.6);
  EXPECT_TRUE(flash->isPlaying());
  EXPECT_TRUE(light->gameObject().activeInHierarchy());
  EXPECT_GT(light->color.a, 0.5f);
  StepSeconds(3);
  EXPECT_TRUE(flash->isPlaying()) << "it flashes on until pressed";

  panel->helpBtn->onClick.Invoke();
  EXPECT_FALSE(flash->isPlaying());
  // Stopping the timeline is not enough: the alpha must return to 0 as well, or the light would
  // stay at whatever brightness the flash had reached.
  EXPECT_EQ(light->color.a, 0);

  // The panel is still opening and the game is stopped at this point, so the flash has to start
  // without game time.
  story->StartQuest("VaultCode");  // every start flashes it again
  Step();
  EXPECT_TRUE(flash->isPlaying());
}

}  // namespace
}  // namespace game
