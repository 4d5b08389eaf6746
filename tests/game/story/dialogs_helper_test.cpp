// Talking with the clerk of the story test street, who stands right in front of the player:
// quest or default lines, the player held meanwhile, the quest effects after the last line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "game/player/first_person_controller_my.h"
#include "game/story/dialogs_helper.h"
#include "story_street_fixture.h"

namespace game {
namespace {

using testing::ElementsAre;

// Each test starts or refuses a talk with the clerk and follows it through three places: the queue
// of messages, the static inTalk flag with the player's controlDisabled, and the quest lists.
// SetUp leaves the player looking at the clerk with an empty queue, and the tests depend on both.
// TakeQueued returns the waiting lines and removes them, so a test that calls it during a talk
// also lets that talk end early.
class Dialog : public StoryStreet {
 protected:
  // The base SetUp has to run first, since the lookups below need its scene. A failed ASSERT here
  // keeps the test body from running, so the tests can use clerk and body without checking them.
  void SetUp() override {
    StoryStreet::SetUp();
    clerk = engine::GameObject::Find("Clerk")->GetComponent<DialogsHelper>();
    body = FPSAnimatorController::Instance();
    ASSERT_TRUE(clerk && body);
    // The cast turns the clerk into the interface pointer the raycaster holds, so both sides of
    // the comparison have the same type.
    ASSERT_EQ(FirstPersonRaycaster::Instance()->interactiveObject(),
              static_cast<IInteractiveObject*>(clerk))
        << "the player looks at the clerk";
    StepSeconds(6);  // the street's own first messages (the name, a tutorial hint) pass
    TakeQueued();
  }
  // Whether some source plays the partner's voice, looping.
  bool VoicePlays() {
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
      if (source->isPlaying() && source->loop && source->clip == clerk->dialogClip) return true;
    }
    return false;
  }
  DialogsHelper* clerk = nullptr;
  FPSAnimatorController* body = nullptr;
};

// Steps frame by frame and notes each new text in the box, so the moment the next quest starts can
// be set against the lines shown by then.
TEST_F(Dialog, AQuestDialogsEffectsComeOnlyAfterItsLastLine) {
  story->StartQuest("FindInfo");
  StepSeconds(10);  // its start message
  TakeQueued();
  clerk->Use();
  EXPECT_TRUE(DialogsHelper::inTalk);
  EXPECT_TRUE(body->controlDisabled);
  std::vector<std::string> shown;
  std::string last;
  bool effectsSeen = false;
  while (DialogsHelper::inTalk) {
    // Bounds the loop in game time, so a talk that never ends fails the test instead of hanging
    // it.
    ASSERT_LT(engine::Time::time(), 300) << "the dialog never ended";
    Step();
    // Checked before this frame's text is noted, so shown holds only what was on screen up to the
    // frame before.
    if (story->IsInActiveQuests("FindKeyCards") && !effectsSeen) {
      effectsSeen = true;
      EXPECT_THAT(shown, ElementsAre(Text("ClerkLine1"), Text("ClerkLine2")))
          << "the quest started before every line was on screen";
      EXPECT_THAT(TakeQueued(), ElementsAre(Text("FindKeyCards")))
          << "nothing but the new quest's own message waits";
    }
    MassageBox* box = MassageBox::Instance();
    // A line stays up for many frames; comparing with the last text records it once.
    if (box->Busy() && box->text->text != last) shown.push_back(last = box->text->text);
  }
  EXPECT_TRUE(story->IsInActiveQuests("FindKeyCards"));
  EXPECT_TRUE(story->IsInCompletedeQuests("FindInfo"));
  EXPECT_FALSE(body->controlDisabled);
  EXPECT_FALSE(clerk->dialogInProcess);
}

TEST_F(Dialog, TheInteractButtonOnTheClerkStartsHisDialog) {
  story->StartQuest("FindInfo");
  TakeQueued();
  // Goes through the button's event instead of calling Use. No frame is stepped afterwards, so the
  // talk has to begin within the Raise itself.
  CanvasUIController::e_InteractButtonClick.Raise();  // what a tap on Interact raises
  EXPECT_TRUE(DialogsHelper::inTalk);
  EXPECT_THAT(TakeQueued(), ElementsAre(Text("ClerkLine1"), Text("ClerkLine2")));
}

TEST_F(Dialog, ADialogThatCannotEmptyTheListHoldsThePlayerNinetySecondsAtMost) {
  story->StartQuest("FindInfo");
  TakeQueued();
  // With the box paused the list cannot drain, which leaves the time limit as the only way out:
  // still held after 89 seconds, free after 89 + 2 = 91, and the quest effects are applied all the
  // same.
  MassageBox::Instance()->PauseMassage();  // the lines never finish
  clerk->Use();
  StepSeconds(89);
  EXPECT_TRUE(body->controlDisabled);
  EXPECT_FALSE(story->IsInActiveQuests("FindKeyCards"));
  StepSeconds(2);
  EXPECT_FALSE(DialogsHelper::inTalk);
  EXPECT_FALSE(body->controlDisabled);
  EXPECT_TRUE(story->IsInActiveQuests("FindKeyCards"));
  EXPECT_TRUE(story->IsInCompletedeQuests("FindInfo"));
  MassageBox::Instance()->UnPauseMassage();
}

TEST_F(Dialog, WithoutItsQuestThePartnerSaysItsDefaultLinesAndChangesNothing) {
  ASSERT_TRUE(clerk->dialogClip);
  EXPECT_FALSE(VoicePlays());
  clerk->Use();
  EXPECT_TRUE(VoicePlays()) << "the voice loops while the dialog runs";
  // Taking the line out also empties the list, which lets the talk end within the five seconds
  // below.
  EXPECT_THAT(TakeQueued(), ElementsAre(Text("ClerkBusy")));
  StepSeconds(5);
  EXPECT_FALSE(DialogsHelper::inTalk);
  EXPECT_FALSE(VoicePlays());
  EXPECT_TRUE(story->activeQuests.empty());
  EXPECT_TRUE(story->completedQuestsNames.empty());
}

TEST_F(Dialog, ASecondUseQueuesTheLinesAgainButStartsNoSecondDialog) {
  clerk->Use();
  clerk->Use();
  // Both uses queue the line, yet one second after the list is emptied the player is free, so no
  // second routine is left holding him.
  EXPECT_THAT(TakeQueued(), ElementsAre(Text("ClerkBusy"), Text("ClerkBusy")));
  StepSeconds(1);
  EXPECT_FALSE(DialogsHelper::inTalk) << "one routine, over once the list is empty";
  EXPECT_FALSE(body->controlDisabled);
}

TEST_F(Dialog, ThePartnerAnswersOnlyWhenTheViewIsOnIt) {
  // Half a turn on the look pad, as far as the player's look sensitivity takes it.
  float sensitivity = body->GetFirstPersonController()->GetMouseLook().XSensitivity;
  // The look code multiplies the axis by the sensitivity, so at a sensitivity of 2 an axis value
  // of 90 gives the half turn.
  engine::Input::SetAxis("m_Horizontal", 180 / sensitivity);
  Step();
  // Left set, the axis would turn the view by another 180 degrees on the next frame, back onto the
  // clerk.
  engine::Input::ClearAxis("m_Horizontal");
  Step();
  ASSERT_EQ(FirstPersonRaycaster::Instance()->interactiveObject(), nullptr);
  clerk->Use();
  EXPECT_TRUE(TakeQueued().empty());
  EXPECT_FALSE(DialogsHelper::inTalk);
}

TEST_F(Dialog, TheNameShowsForASecondAtMostOnceInNinetySeconds) {
  // The street's start already showed it; a look a minute later does not.
  StepSeconds(60);
  TakeQueued();
  FirstPersonRaycaster::InteractiveObjectFinded.Raise();
  EXPECT_TRUE(TakeQueued().empty());
  StepSeconds(31);  // ninety seconds after the first showing
  FirstPersonRaycaster::InteractiveObjectFinded.Raise();
  // The list is read directly because TakeQueued gives only the texts, and the showing time
  // matters here.
  ASSERT_EQ(hud->massageList.size(), 1u);
  EXPECT_EQ(hud->massageList.front().massage, Text("ClerkName"));
  EXPECT_EQ(hud->massageList.front().showTime, 1.0f);
  EXPECT_FALSE(clerk->nameCanShow);
}

TEST_F(Dialog, AfterALanguageChangeTheNextDialogSpeaksTheNewLanguage) {
  GlobalSettings::Language(Languages::es);
  clerk->Use();
  std::vector<std::string> queued = TakeQueued();
  ASSERT_EQ(queued.size(), 1u);
  // Entry 2 of the displayed texts is the Spanish one. Comparing with the hint itself keeps the
  // test independent of the wording.
  EXPECT_EQ(queued[0], hints->GetHintByName("ClerkBusy")->displayedTexts[2].text);
  GlobalSettings::Language(Languages::en);
}

TEST_F(Dialog, LinesWithoutTextInTheLanguageAreNamedOnceAndThePartnerSaysNothing) {
  PopUp* line = hints->GetHintByName("ClerkBusy");
  line->displayedText.clear();
  // Rebuilds the clerk's lines from the text just cleared, which is when the missing language is
  // logged.
  clerk->UpdateDialogList();
  EXPECT_EQ(log.Count("DialogsHelper \"Clerk\": no lines in en"), 1);
  clerk->Use();
  EXPECT_TRUE(TakeQueued().empty());
  StepSeconds(1);
  EXPECT_FALSE(DialogsHelper::inTalk);
  EXPECT_FALSE(body->controlDisabled) << "the player is never left held";
}

}  // namespace
}  // namespace game
