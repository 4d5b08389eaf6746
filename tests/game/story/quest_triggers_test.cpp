// The quest trigger volume and the alarm of the chained story scene, walked into as the
// player does, and the alarm brought back by a reload.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/story/finish_quest_event_listener.h"
#include "game/story/quest_list_starter.h"
#include "game/story/quest_trigger_helper.h"
#include "story_chain_fixture.h"

namespace game {
namespace {

using engine::Vector3;
using testing::ElementsAreArray;

// Puts the player, or Johnny, into the lobby trigger by moving the body at once and stepping
// physics, then checks the quests, the sounds and the recorded story events. Recording begins only
// after a test's own preparation, so the event list holds just what the trigger caused. The alarm
// is driven by finishing quests directly, and the reload cases load the scene again to see whether
// it resumes from the stored quest progress.
const Vector3 kInLobbyTrigger{0, 0, 3};
// A spot outside the trigger, used to leave it so that the next placement counts as a new entry.
const Vector3 kAwayFromTriggers{0, 0, 0.5f};

TEST_F(StoryChain, TheTriggersSoundPlaysOnlyWhileItsQuestIsNew) {
  QuestTriggerHelper* trigger = On<QuestTriggerHelper>("LobbyTrigger");
  ASSERT_TRUE(trigger && trigger->audioClip);
  const engine::AudioClip* sound = trigger->audioClip.get();
  PlacePlayer(kInLobbyTrigger);
  EXPECT_TRUE(story->IsInActiveQuests("FindTablet"));
  EXPECT_EQ(PlayingCount(sound), 1) << "the first start sounds once";
  StepSeconds(3);
  // The sound must have run out by now, or the checks below would hear the first start and fail
  // for the wrong reason.
  ASSERT_FALSE(Playing(sound));

  RecordStoryEvents();
  PlacePlayer(kAwayFromTriggers);
  PlacePlayer(kInLobbyTrigger);
  EXPECT_FALSE(Playing(sound)) << "again: no sound";
  // Entering again must not even raise a start event, which is stricter than the quest merely
  // staying active.
  EXPECT_TRUE(events.empty()) << testing::PrintToString(events);

  story->FinishQuest("FindTablet");
  PlacePlayer(kAwayFromTriggers);
  PlacePlayer(kInLobbyTrigger);
  EXPECT_FALSE(Playing(sound)) << "a finished quest is not new either";
  EXPECT_FALSE(story->IsInActiveQuests("FindTablet")) << "and it is done once";
}

// One set of quest names for the trigger, where an empty string means that slot is unused, with
// the events expected in order.
struct TriggerCase {
  const char* name;
  const char* start;
  const char* second;
  const char* finish;
  bool errandUnderWay;  // "JohnnyErrand" is started before the player walks in
  std::vector<std::string> events;
};

class TriggerOrder : public StoryChain, public testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerOrder, WhatTheTriggerStartsAndFinishesAndInWhichOrder) {
  const TriggerCase& c = GetParam();
  QuestTriggerHelper* trigger = On<QuestTriggerHelper>("LobbyTrigger");
  // The names are replaced before the player enters, so the scene's own trigger serves all the
  // cases.
  trigger->questNameForStart = c.start;
  trigger->secondQuestNameForStart = c.second;
  trigger->questNameForFinish = c.finish;
  // Started before recording begins, so its own StartQuest does not show up among the expected
  // events.
  if (c.errandUnderWay) story->StartQuest("JohnnyErrand");
  RecordStoryEvents();
  PlacePlayer(kInLobbyTrigger);
  EXPECT_THAT(events, ElementsAreArray(c.events));
}

// A finish that takes effect raises two events, a general one and one with the quest's name, so
// "StartThenFinish" lists three in all. "OnlyAFinishDoesNothing" has the errand under way and
// still expects none, because without a quest to start the trigger does not act. In the last case
// the errand never began, so only the start is seen.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerOrder,
    testing::Values(
        TriggerCase{"StartOnly", "FindTablet", "", "", false, {"StartQuest"}},
        TriggerCase{
            "TwoStarts", "FindTablet", "RestorePower", "", false, {"StartQuest", "StartQuest"}},
        TriggerCase{"StartThenFinish",
                    "FindTablet",
                    "",
                    "JohnnyErrand",
                    true,
                    {"StartQuest", "FinishQuest", "FinishQuestWithName:JohnnyErrand"}},
        TriggerCase{"OnlyAFinishDoesNothing", "", "", "JohnnyErrand", true, {}},
        TriggerCase{"AFinishOfAQuestNotUnderWayIsHarmless",
                    "FindTablet",
                    "",
                    "JohnnyErrand",
                    false,
                    {"StartQuest"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryChain, SomethingElseWalkingInStartsNothing) {
  engine::GameObject* johnny = Obj("Johnny");
  ASSERT_TRUE(johnny);
  // Uses the same position that works for the player, so the missing quest comes from who walked
  // in and not from where.
  Place(*johnny, kInLobbyTrigger);
  StepSeconds(0.2);
  EXPECT_FALSE(story->IsInActiveQuests("FindTablet"));
}

TEST_F(StoryChain, AListStarterStartsItsQuestsInOrderPassingOverEmptyNames) {
  QuestListStarter* starter = Obj("LeaveTrigger")->AddComponent<QuestListStarter>();
  starter->questNames = {"RestorePower", "", "LeavePlant"};
  starter->StartQuests();
  // Three names give two quests: the empty one leaves no gap, so "LeavePlant" follows at index 1.
  ASSERT_EQ(story->activeQuests.size(), 2u);
  EXPECT_EQ(story->activeQuests[0]->questName, "RestorePower");
  EXPECT_EQ(story->activeQuests[1]->questName, "LeavePlant");
}

TEST_F(StoryChain, TheAlarmRingsWhenItsQuestFinishesAndKeepsRinging) {
  FinishQuestEventListener* alarm = On<FinishQuestEventListener>("AlarmBell");
  ASSERT_TRUE(alarm && alarm->audioClip);
  const engine::AudioClip* sound = alarm->audioClip.get();
  // Both quests are under way, so the alarm has to tell them apart by name when the first finish
  // comes.
  story->StartQuest("RestorePower");
  story->StartQuest("JohnnyErrand");
  story->FinishQuest("JohnnyErrand");
  StepSeconds(0.5);
  EXPECT_FALSE(Playing(sound)) << "another quest's finish";
  story->FinishQuest("RestorePower");
  Step();
  EXPECT_EQ(PlayingCount(sound), 1);
  StepSeconds(30);
  EXPECT_EQ(PlayingCount(sound), 1) << "rings on, and only once, for the rest of the scene";
}

struct ReloadCase {
  const char* name;
  bool followUpUnderWay;
  bool ringsAfterReload;
};

class AlarmReload : public StoryChain, public testing::WithParamInterface<ReloadCase> {};

TEST_P(AlarmReload, AfterAReloadTheAlarmRingsASecondAfterTheStartOnlyWhileTheFollowUpIsUnderWay) {
  // The alarm's own quest is finished in both cases; only the follow-up, "LeavePlant", differs
  // between them.
  story->StartQuest("RestorePower");
  story->FinishQuest("RestorePower");
  if (GetParam().followUpUnderWay) story->StartQuest("LeavePlant");
  StepSeconds(1);

  Load("test/StoryChain");  // the game closed and continued: Load steps a third of a second
  // Looked up after the load, because the reload replaces the scene's objects and earlier pointers
  // would be stale.
  const engine::AudioClip* sound = On<FinishQuestEventListener>("AlarmBell")->audioClip.get();
  EXPECT_FALSE(Playing(sound)) << "not before a second has passed";
  // With the third of a second stepped by Load this makes about 1.08 s, just past the one-second
  // delay.
  StepSeconds(0.75);
  EXPECT_EQ(Playing(sound), GetParam().ringsAfterReload);
  // Checks again much later: the alarm must not stop in one case, nor start late in the other.
  StepSeconds(5);
  EXPECT_EQ(Playing(sound), GetParam().ringsAfterReload);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, AlarmReload,
                         testing::Values(ReloadCase{"FollowUpUnderWay", true, true},
                                         ReloadCase{"FollowUpNotStarted", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
