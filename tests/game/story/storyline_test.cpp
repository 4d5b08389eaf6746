// Starting, finishing, saving and restoring quests in the story test street.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "story_street_fixture.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Puts quests through StartQuest and FinishQuest and checks what each call leaves behind: the
// active and completed lists, the help entry, the markers, the queued messages, the raised events
// and the save. After the name, StartQuest takes whether the quest is being restored from a save,
// whether its code is a colour code, and the code itself. Tests empty the message list and
// subscribe to the events just before the call they judge, so that earlier calls don't count.
// Those about continuing call Load again, which reads the save back and renews the fixture's
// pointers.
TEST_F(StoryStreet, AQuestAlreadyUnderWayIsNotStartedAgain) {
  story->StartQuest("VaultCode", false, false, "4711");
  HintSlot* entry = Entry("VaultCode");
  ASSERT_TRUE(entry);
  // Called for its effect: it drops the messages of the first start, so the list must still be
  // empty after the second.
  TakeQueued();
  RecordStoryEvents();

  story->StartQuest("VaultCode", false, false, "9999");
  EXPECT_THAT(events, IsEmpty());
  EXPECT_THAT(TakeQueued(), IsEmpty());
  ASSERT_EQ(story->activeQuests.size(), 1u);
  EXPECT_EQ(story->activeQuests[0]->code, "4711");
  // The same pointer as before, so the entry was neither rebuilt nor doubled.
  EXPECT_EQ(Entry("VaultCode"), entry);
  EXPECT_EQ(story->activeQuests[0]->questHintImages.size(), 1u);
}

TEST_F(StoryStreet, OnlyARepeatableQuestStartsAgainAfterItsFinish) {
  struct Case {
    const char* quest;
    bool startsAgain;
  };
  for (Case c : {Case{"VaultCode", false}, Case{"PanelColours", true}}) {
    SCOPED_TRACE(c.quest);
    story->StartQuest(c.quest);
    // The references turn false once their objects are destroyed, which lets the old entry and
    // markers be checked after the finish; a plain pointer could not tell.
    engine::Ref<HintSlot> firstEntry = Entry(c.quest);
    std::vector<engine::Ref<engine::Image>> firstMarkers =
        story->FindActiveQuest(c.quest)->questHintImages;
    story->FinishQuest(c.quest);
    Step();  // the old entry and markers are gone at the end of the frame

    story->StartQuest(c.quest);
    EXPECT_EQ(story->IsInActiveQuests(c.quest), c.startsAgain);
    // Holds in both cases: a repeatable quest stays in the completed list while it is under way
    // again.
    EXPECT_TRUE(story->IsInCompletedeQuests(c.quest));
    // A quest that did not start again has no active record, so there is no entry or marker to
    // look at.
    if (!c.startsAgain) continue;
    Quest* again = story->FindActiveQuest(c.quest);
    ASSERT_TRUE(again->hintSlot);
    EXPECT_FALSE(firstEntry) << "the first entry went with the finish";
    ASSERT_EQ(again->questHintImages.size(), firstMarkers.size());
    for (std::size_t i = 0; i < firstMarkers.size(); ++i) {
      EXPECT_FALSE(firstMarkers[i]);
      EXPECT_TRUE(again->questHintImages[i]);
    }
  }
}

TEST_F(StoryStreet, TheCodeTakesThePlaceOfEveryHashOnlyWhenThereIsOne) {
  struct Case {
    const char* code;
    bool codeMessage;
  };
  const std::string raw = Text("VaultCode");
  ASSERT_NE(raw.find('#'), std::string::npos) << "the test quest's text holds the code's place";
  for (Case c : {Case{"4711", true}, Case{"", false}}) {
    SCOPED_TRACE(c.code);
    TakeQueued();
    story->StartQuest("VaultCode", false, false, c.code);
    std::string expected = raw;
    if (*c.code) expected = FillCode(raw, c.code);
    EXPECT_EQ(expected.find('#') == std::string::npos, c.codeMessage);

    // No step runs between the start and this line, so the messages are still waiting in the list.
    // With a code there are two, the filled text first and then the notice that the code was
    // added.
    std::vector<std::string> queued = TakeQueued();
    if (c.codeMessage)
      EXPECT_THAT(queued, ElementsAre(expected, Text("CodeAddedToInfo")));
    else
      EXPECT_THAT(queued, ElementsAre(raw));
    ASSERT_TRUE(Entry("VaultCode"));
    EXPECT_EQ(Entry("VaultCode")->hintText, expected);
    EXPECT_EQ(Entry("VaultCode")->_text->text, expected);
    story->FinishQuest("VaultCode");
    // Single-time quests do not come back; this test needs it twice.
    story->completedQuestsNames.clear();
  }
}

TEST_F(StoryStreet, TheStartMessageStaysSevenSecondsWithoutPicture) {
  TakeQueued();
  story->StartQuest("FindInfo");
  ASSERT_EQ(hud->massageList.size(), 1u);
  // A reference into the HUD's own list, good only while nothing is taken from it; stepping here
  // could let the HUD show the message.
  const Massage& m = hud->massageList.front();
  EXPECT_EQ(m.showTime, 7.0f);
  EXPECT_FALSE(m.image);
  EXPECT_EQ(m.popUp, nullptr) << "a start message is not held to a show limit";
}

TEST_F(StoryStreet, RestoringFromTheSaveMakesTheEntryButNoMessageEventOrSave) {
  // With no file at the start, its presence later tells which of the two starts wrote it. Removing
  // a file that does not exist is no error.
  std::filesystem::remove(GlobalSettings::SaveFilePath());
  TakeQueued();
  RecordStoryEvents();
  // The first true marks a restored quest, which is what keeps it silent and unsaved; the second
  // marks a colour code.
  story->StartQuest("PanelColours", true, true, "0120");
  EXPECT_TRUE(story->IsInActiveQuests("PanelColours"));
  ASSERT_TRUE(Entry("PanelColours"));
  EXPECT_EQ(Entry("PanelColours")->gameObject().name(), "PanelColours");
  EXPECT_EQ(story->FindActiveQuest("PanelColours")->questHintImages.size(), 3u);
  EXPECT_THAT(events, IsEmpty());
  EXPECT_THAT(TakeQueued(), IsEmpty());
  EXPECT_FALSE(SaveFileExists());

  story->StartQuest("VaultCode");
  EXPECT_TRUE(SaveFileExists()) << "an announced start saves";
}

TEST_F(StoryStreet, AFinishRaisesBothEventsInOrderAndTakesTheEntryAndMarkersAway) {
  story->StartQuest("PanelColours");
  Quest* quest = story->FindActiveQuest("PanelColours");
  // The entry and the markers are copied out first, because the finish empties the quest's own
  // marker list and they could not be reached through it afterwards.
  engine::Ref<HintSlot> entry = quest->hintSlot;
  std::vector<engine::Ref<engine::Image>> markers = quest->questHintImages;
  RecordStoryEvents();

  story->FinishQuest("PanelColours");
  EXPECT_THAT(events, ElementsAre("FinishQuest", "FinishQuestWithName:PanelColours"));
  EXPECT_TRUE(story->IsInCompletedeQuests("PanelColours"));
  EXPECT_FALSE(story->IsInActiveQuests("PanelColours"));
  // The quest can still be read after its finish because the active list points into the quest
  // book, and the book keeps it.
  EXPECT_TRUE(quest->questHintImages.empty());
  // Destroyed objects go at the end of the frame, so the references turn false only after a step.
  Step();
  EXPECT_FALSE(entry);
  for (auto& m : markers) EXPECT_FALSE(m);

  events.clear();
  story->FinishQuest("PanelColours");  // not under way any more
  EXPECT_THAT(events, IsEmpty());
  EXPECT_EQ(std::count(story->completedQuestsNames.begin(), story->completedQuestsNames.end(),
                       "PanelColours"),
            1);
}

TEST_F(StoryStreet, EveryStartAndFinishWritesTheQuestListsToTheSave) {
  story->StartQuest("VaultCode", false, false, "12");
  story->StartQuest("PanelColours", false, true, "012");
  story->FinishQuest("VaultCode");
  // Looks at the save data held in memory, not at the file. Two quests were started and one
  // finished, so one name is left in each list.
  const SaveData& saved = SaveController::Instance()->saveData;
  ASSERT_TRUE(saved.activeQuests && saved.completedQuests);
  ASSERT_EQ(saved.activeQuests->questNames.size(), 1u);
  EXPECT_EQ(saved.activeQuests->questNames[0].questName, "PanelColours");
  EXPECT_EQ(saved.activeQuests->questNames[0].code, "012");
  EXPECT_TRUE(saved.activeQuests->questNames[0].isRGB);
  EXPECT_THAT(saved.completedQuests->questNames, ElementsAre("VaultCode"));
  EXPECT_TRUE(saved.playerSaveData) << "the player's place goes with the quests";
}

TEST_F(StoryStreet, AContinuedGameRestartsTheSavedQuestsQuietlyInTheirOrder) {
  story->StartQuest("VaultCode", false, false, "12");
  story->StartQuest("PanelColours", false, true, "0120");
  story->StartQuest("FindInfo");
  // Leaves VaultCode and PanelColours active, in the order they were started, and FindInfo
  // completed.
  story->FinishQuest("FindInfo");
  Load();  // the street again, as Continue brings it back
  EXPECT_TRUE(log.Contains("save.dat File Loaded!!!"));
  ASSERT_EQ(story->activeQuests.size(), 2u);
  EXPECT_EQ(story->activeQuests[0]->questName, "VaultCode");
  EXPECT_EQ(story->activeQuests[0]->code, "12");
  EXPECT_EQ(story->activeQuests[1]->questName, "PanelColours");
  EXPECT_TRUE(story->activeQuests[1]->isRGB);
  EXPECT_THAT(story->completedQuestsNames, ElementsAre("FindInfo"));
  EXPECT_EQ(Entry("VaultCode")->hintText, FillCode(Text("VaultCode"), "12"));
  EXPECT_TRUE(Entry("PanelColours")->listParent->activeSelf());
  for (const std::string& text : TakeQueued()) {
    // Compares the first ten characters, since a queued start message would carry 12 in place of
    // the hash and so differ from the raw text. Other messages may be in the list.
    EXPECT_EQ(text.find(Text("VaultCode").substr(0, 10)), std::string::npos) << text;
    EXPECT_NE(text, Text("CodeAddedToInfo"));
  }
}

TEST_F(StoryStreet, BadQuestDataIsNamedOnceAndTheGameGoesOn) {
  // Before any quest is under way: the list of quests under way points into the book.
  Quest unwritten;
  unwritten.questName = "NoTextForThis";
  story->questList.push_back(unwritten);

  // Each bad name is tried twice, so a count of one in the log shows that the repeat is not
  // reported again.
  story->StartQuest("NotInTheBook");
  story->StartQuest("NotInTheBook");
  story->StartQuest("NoTextForThis");
  story->StartQuest("NoTextForThis");
  EXPECT_EQ(log.Count("no quest \"NotInTheBook\" in the quest book"), 1);
  EXPECT_EQ(log.Count("\"NoTextForThis\" has no hint of its name"), 1);
  EXPECT_TRUE(story->activeQuests.empty());

  story->StartQuest("VaultCode");
  EXPECT_TRUE(story->IsInActiveQuests("VaultCode"));
}

TEST_F(StoryStreet, ASavedQuestTheBookNoLongerHasIsSkipped) {
  SaveController* save = SaveController::Instance();
  // Each record holds the quest's name, its code and the colour flag. Retired comes first, so the
  // test also shows that skipping it does not stop the quest after it.
  save->saveData.activeQuests = QuestSaveData{{{"Retired", "", false}, {"VaultCode", "7", false}}};
  save->saveData.completedQuests = CompletedQuestSaveData{{"Arrival"}};
  // Load reads the quests from the file, so the edited data must be written before it.
  save->Save();
  Load();
  EXPECT_EQ(log.Count("no quest \"Retired\" in the quest book"), 1);
  ASSERT_EQ(story->activeQuests.size(), 1u);
  EXPECT_EQ(story->activeQuests[0]->questName, "VaultCode");
  EXPECT_THAT(story->completedQuestsNames, ElementsAre("Arrival"));
}

TEST_F(StoryStreet, WithoutASaveNothingIsUnderWay) {
  EXPECT_TRUE(log.Contains("save.dat File Not Found!!!"));
  EXPECT_TRUE(story->activeQuests.empty());
  EXPECT_TRUE(story->completedQuestsNames.empty());
  EXPECT_FALSE(FPSAnimatorController::Instance()->controlDisabled);
}

TEST_F(StoryStreet, ALanguageChangeRewritesEveryEntryWithItsCode) {
  story->StartQuest("VaultCode", false, false, "31");
  story->StartQuest("FindInfo");
  // The entries are checked with no step in between, so they must be rewritten within this call.
  // Text then gives the Russian wording, which the entries have to match.
  GlobalSettings::Language(Languages::ru);
  EXPECT_EQ(Entry("VaultCode")->_text->text, FillCode(Text("VaultCode"), "31"));
  // Looks for the code by itself, because the comparison above would also pass if FillCode lost it
  // on both sides.
  EXPECT_NE(Entry("VaultCode")->_text->text.find("31"), std::string::npos);
  EXPECT_EQ(Entry("FindInfo")->_text->text, Text("FindInfo"));
  // Cyrillic, so the Russian text really is shown.
  EXPECT_NE(Entry("FindInfo")->_text->text.find("\xD0"), std::string::npos);
  // The language is a global setting, not part of the scene, so it is put back for whatever runs
  // next.
  GlobalSettings::Language(Languages::en);
}

}  // namespace
}  // namespace game
