// The level's story scripts in the chained story scene: Jo let go at the lobby, Johnny's
// errand to the storeroom, the volume at the locked main door and the door's unlocking.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/prefs/preferences.h"
#include "game/interactives/automatic_door_system.h"
#include "game/story/jo_activation_quest_helper.h"
#include "game/story/johnny_quest_helper.h"
#include "game/story/leave_quest_helper.h"
#include "game/story/unlock_main_door_quest_helper.h"
#include "story_chain_fixture.h"

namespace game {
namespace {

using engine::Preferences;
using engine::Vector3;

// Runs the level's scripts in the loaded scene by moving Jo's, Johnny's or the player's
// surroundings along: bodies are placed in volumes, quests are started, and the scene is reloaded.
// Results are read from the AI controllers, the quest lists, the stored preferences and whether
// named objects can be found. Several scripts act after a delay, so the tests step to just before
// and just after it. Pointers into the scene are fetched again after each Load.
const Vector3 kInJoTrigger{0, 0, 5};
// Holds 0 while Jo is held and 1 once she has been let go; the tests read it with a default of -1,
// so a missing key cannot pass for 0.
const char* const kJoKey = "StoryChain.JoUnblocked";

TEST_F(StoryChain, AFreshGameStoresJoHeldAndTheFirstEntryLetsHerGoAndHidesTheBarrierLater) {
  AI_Controller* jo = On<AI_Controller>("Jo");
  JoActivationQuestHelper* spot = On<JoActivationQuestHelper>("JoTrigger");
  ASSERT_TRUE(jo && spot);
  EXPECT_EQ(Preferences::GetInt(kJoKey, -1), 0);
  EXPECT_TRUE(jo->OnePlace());
  PlacePlayer(kInJoTrigger);
  EXPECT_TRUE(spot->Unblocked());
  EXPECT_EQ(Preferences::GetInt(kJoKey, -1), 1);
  EXPECT_FALSE(jo->OnePlace());
  EXPECT_EQ(jo->State(), AI_State::Wait);
  EXPECT_TRUE(Playing(spot->audioClip.get()));
  // Placing the player has already stepped two frames, so this reaches about 3.33 s, short of the
  // 3.5 s delay; the next 0.3 s go past it.
  StepSeconds(3.3);
  EXPECT_TRUE(Obj("LobbyBarrier")) << "still there before 3.5 s";
  StepSeconds(0.3);
  EXPECT_FALSE(Obj("LobbyBarrier"));
}

TEST_F(StoryChain, LeavingTheSpotAlsoLetsJoGo) {
  // The player woke inside the volume (a respawn there): walking out is enough.
  auto* body = Body()->PlayerObject()->GetComponent<engine::Collider>();
  ASSERT_TRUE(body);
  // Calls the exit handler with the player's collider and no entry before it, so leaving has to
  // work by itself.
  On<JoActivationQuestHelper>("JoTrigger")->OnTriggerExit(*body);
  EXPECT_FALSE(On<AI_Controller>("Jo")->OnePlace());
}

// A value stored before the load, with Jo's state and the stored value expected after it.
struct StoredCase {
  const char* name;
  int stored;
  bool joFree;
  int storedAfter;
};

class JoReload : public StoryChain, public testing::WithParamInterface<StoredCase> {
 protected:
  // Left empty on purpose: the base SetUp would load the scene before the test has stored its
  // value, and a fresh start writes 0 there.
  void SetUp() override {}
};

TEST_P(JoReload, AReloadFollowsTheStoredStateWithoutTheSound) {
  const StoredCase& c = GetParam();
  Preferences::SetInt(kJoKey, c.stored);
  Load("test/StoryChain");
  JoActivationQuestHelper* spot = On<JoActivationQuestHelper>("JoTrigger");
  AI_Controller* jo = On<AI_Controller>("Jo");
  EXPECT_EQ(!jo->OnePlace(), c.joFree);
  EXPECT_EQ(spot->Unblocked(), c.joFree);
  EXPECT_EQ(Preferences::GetInt(kJoKey, -1), c.storedAfter);
  EXPECT_FALSE(Playing(spot->audioClip.get()));
  // Runs past the barrier's 3.5 s delay, so a barrier that is still there belongs to a Jo who is
  // held, not to a timer that is still running.
  StepSeconds(3.6);
  EXPECT_EQ(Obj("LobbyBarrier") == nullptr, c.joFree);
}

// The value 7 is neither state: Jo stays held, the barrier stays up and the 7 is not overwritten.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoReload,
    testing::Values(StoredCase{"Held", 0, false, 0}, StoredCase{"LetGo", 1, true, 1},
                    StoredCase{"AValueItNeverWritesChangesNothing", 7, false, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryChain, JohnnysErrandTakesHimToTheStoreroomWhereHeIsHeldTwoRealSecondsLater) {
  JohnnyQuestHelper* errand = On<JohnnyQuestHelper>("Johnny");
  AI_Controller* johnny = On<AI_Controller>("Johnny");
  ASSERT_TRUE(errand && johnny);
  errand->StartQuest();
  EXPECT_TRUE(story->IsInActiveQuests("JohnnyErrand"));
  EXPECT_EQ(johnny->pathPointsParent.get(), &Obj("JohnnyQuestPath")->transform());

  // At half speed the 2.1 s stepped below are only about 1.05 game seconds, so a delay counted in
  // game time would not have held him yet.
  engine::Time::timeScale(0.5f);  // real seconds, not game seconds
  Place(johnny->gameObject(), {12.5f, 0, 11.2f});
  // Together with the two frames stepped by Place this is about 1.83 s, still under the two
  // seconds; the next 0.3 s cross them.
  StepSeconds(1.8);
  EXPECT_FALSE(johnny->OnePlace());
  StepSeconds(0.3);
  EXPECT_TRUE(johnny->OnePlace()) << "held at the door";
  engine::Time::timeScale(1);

  // The toolbox must not be found until "JohnnyBack" starts, which also frees him and gives him
  // back his round.
  EXPECT_FALSE(Obj("JohnnyToolbox"));
  story->StartQuest("FindTablet");
  EXPECT_TRUE(johnny->OnePlace()) << "another quest's start changes nothing";
  story->StartQuest("JohnnyBack");
  EXPECT_FALSE(johnny->OnePlace());
  EXPECT_EQ(johnny->pathPointsParent.get(), &Obj("JohnnyRound")->transform());
  EXPECT_EQ(johnny->State(), AI_State::Run) << "sent back to his round";
  EXPECT_TRUE(Obj("JohnnyToolbox"));
}

TEST_F(StoryChain, WithoutHisErrandTheStoreroomDoorHoldsNobody) {
  AI_Controller* johnny = On<AI_Controller>("Johnny");
  Place(johnny->gameObject(), {12.5f, 0, 11.2f});
  // Three seconds is longer than the two-second hold, so a hold that ignored the errand would show
  // here.
  StepSeconds(3);
  EXPECT_FALSE(johnny->OnePlace());
}

TEST_F(StoryChain, AReloadDuringTheErrandPutsJohnnyBackOnItASecondAfterTheStart) {
  On<JohnnyQuestHelper>("Johnny")->StartQuest();
  Load("test/StoryChain");
  AI_Controller* johnny = On<AI_Controller>("Johnny");
  // Right after the load he is on the round the scene gives him; the errand's path returns only
  // once a second has passed, which the next step completes.
  EXPECT_EQ(johnny->pathPointsParent.get(), &Obj("JohnnyRound")->transform());
  StepSeconds(0.75);
  EXPECT_EQ(johnny->pathPointsParent.get(), &Obj("JohnnyQuestPath")->transform());
}

TEST_F(StoryChain, TheLockedMainDoorsVolumeReactsOnlyWhileItsQuestIsUnderWayAndTheDoorIsLocked) {
  AutomaticDoorSystem* door = On<AutomaticDoorSystem>("MainDoor");
  ASSERT_TRUE(door && door->ClosedForPlayer());
  const Vector3 inVolume{0, 0, 18.6f}, away{-4, 0, 16};
  PlacePlayer(inVolume);
  EXPECT_FALSE(story->IsInActiveQuests("GetOut")) << "LeavePlant is not under way";
  EXPECT_TRUE(door->ClosedForPlayer());

  story->StartQuest("LeavePlant");
  // The player already stands in the volume from the first check, so he is moved out and back in
  // to make a new entry with the quest under way.
  PlacePlayer(away);
  PlacePlayer(inVolume);
  EXPECT_TRUE(story->IsInCompletedeQuests("LeavePlant"));
  EXPECT_TRUE(story->IsInActiveQuests("GetOut"));
  EXPECT_FALSE(door->ClosedForPlayer()) << "the authored event unlocks the main door";
  EXPECT_FALSE(Obj("LockdownLight"));
  EXPECT_TRUE(Obj("FinalTrigger"));
}

TEST_F(StoryChain, WithTheDoorOpenTheVolumeStaysQuiet) {
  // Unlocks the door beforehand, so the quest is under way and the door's state is the one
  // condition not met.
  On<AutomaticDoorSystem>("MainDoor")->ClosedForPlayer(false);
  story->StartQuest("LeavePlant");
  PlacePlayer({0, 0, 18.6f});
  // The quest must stay active too: the volume neither finishes it nor starts the one that
  // follows.
  EXPECT_TRUE(story->IsInActiveQuests("LeavePlant"));
  EXPECT_FALSE(story->IsInActiveQuests("GetOut"));
}

// Each script missing a reference says so once, naming its object, and does nothing.
TEST_F(StoryChain, ScriptsMissingTheirReferencesSayItOnceAndStayInert) {
  // One bare object carries all three scripts, with none of the components or references they look
  // for.
  engine::GameObject* lone = Make("Lone");
  lone->AddComponent<LeaveQuestHelper>()->CheckedActiveQuest = "LeavePlant";
  lone->AddComponent<JohnnyQuestHelper>()->questName = "JohnnyErrand";
  auto* unlock = lone->AddComponent<UnlockMainDoorQuestHelper>();
  Step(3);
  // Called twice so that a message written on each call would be counted as 2 below.
  unlock->QuestSettings();
  unlock->QuestSettings();
  for (const char* line : {"LeaveQuestHelper 'Lone': no automatic door",
                           "JohnnyQuestHelper 'Lone': no AI_Controller on the object",
                           "UnlockMainDoorQuestHelper 'Lone': no main door to open",
                           "UnlockMainDoorQuestHelper 'Lone': no final trigger to show"})
    EXPECT_EQ(log.Count(line), 1) << line;
  // Starting the quests afterwards exercises the incomplete scripts: they must cope with the
  // missing references while the story itself carries on.
  story->StartQuest("LeavePlant");
  lone->GetComponent<JohnnyQuestHelper>()->StartQuest();
  EXPECT_TRUE(story->IsInActiveQuests("JohnnyErrand")) << "the quest still starts";
}

}  // namespace
}  // namespace game
