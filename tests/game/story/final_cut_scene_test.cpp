// The ending in the chained story scene: when the final trigger is there, when it fires,
// what the ending does while it plays, that it ends in the menu with the progress gone,
// and that a game stopped during it can still be continued.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/physics/character_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/find_element.h"
#include "engine/ui/text.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/ai_optimizer.h"
#include "game/interactives/automatic_door_system.h"
#include "game/player/first_person_controller_my.h"
#include "game/story/final_cut_scene_helper.h"
#include "game/story/unlock_main_door_quest_helper.h"
#include "story_chain_fixture.h"

namespace game {
namespace {

using engine::Vector3;

// Drives the ending by placing the player in and out of the final trigger's volume and stepping
// the scene through what follows. The trigger depends on two quests: LeavePlant has to be done for
// it to be there, and GetOut has to be active for it to fire. ReadyForTheEnd sets up both and
// opens the main door, so it comes before any entry that should count. Progress lives in the save
// file and the preferences, which is how the tests see whether the ending has erased it.
const Vector3 kInFinalTrigger{0, 0, 23.5f};
// Outside the volume, so that going back to the trigger counts as a new entry.
const Vector3 kInTheYard{-3, 0, 22};

class FinalScene : public StoryChain {
 protected:
  // The chain up to the last step: the main door opened by its script, the final quest on.
  void ReadyForTheEnd(bool finalQuest = true) {
    // Started and finished at once: only the completed state matters, since that is what brings
    // the trigger into the scene.
    story->StartQuest("LeavePlant");
    story->FinishQuest("LeavePlant");
    // Left out, the trigger is present but has no reason to fire, which is the case the first
    // trigger test needs.
    if (finalQuest) story->StartQuest("GetOut");
    On<UnlockMainDoorQuestHelper>("MainDoorScript")->QuestSettings();
    StepSeconds(5);  // the HUD's wake-up at the scene's start is long over
    final = FinalCutSceneHelper::Instance();
    ASSERT_TRUE(final && final->gameObject().activeInHierarchy());
  }
  FinalCutSceneHelper* final = nullptr;
};

struct PresenceCase {
  const char* name;
  bool activationQuestDone;
};

class FinalPresence : public FinalScene, public testing::WithParamInterface<PresenceCase> {};

// The quest state has to survive the reload through the save, because the scene decides about the
// trigger afresh when it loads.
TEST_P(FinalPresence, AfterAReloadTheTriggerIsThereExactlyWhenItsActivationQuestIsDone) {
  story->StartQuest("LeavePlant");
  if (GetParam().activationQuestDone) story->FinishQuest("LeavePlant");
  Load("test/StoryChain");
  engine::GameObject* trigger = Obj("FinalTrigger");
  EXPECT_EQ(trigger != nullptr, GetParam().activationQuestDone);
}

INSTANTIATE_TEST_SUITE_P(Cases, FinalPresence,
                         testing::Values(PresenceCase{"Done", true},
                                         PresenceCase{"NotDone", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinalScene, WithoutTheFinalQuestUnderWayTheTriggerDoesNothing) {
  ReadyForTheEnd(/*finalQuest=*/false);
  PlacePlayer(kInFinalTrigger);
  // Leaving is tried as well as entering, so neither event may start the ending.
  PlacePlayer(kInTheYard);
  EXPECT_FALSE(final->finalStarted);
  EXPECT_FALSE(Body()->controlDisabled);
}

TEST_F(FinalScene, DuringACatchTheTriggerDoesNothingAndTheNextEntryAfterItEndsTheGame) {
  ReadyForTheEnd();
  AIDataAboutPlayer* ai = AIDataAboutPlayer::Instance();
  // Set by hand, so the refusal has no other cause: the quests are ready, and the same entry
  // succeeds once the flag is cleared.
  ai->catchUpInProcess = true;
  PlacePlayer(kInFinalTrigger);
  PlacePlayer(kInTheYard);  // the walk out of the volume is refused too
  EXPECT_FALSE(final->finalStarted) << "refused while the player is being caught";
  ai->catchUpInProcess = false;
  PlacePlayer(kInFinalTrigger);
  EXPECT_TRUE(final->finalStarted);
}

// Follows the ending in order of time: what happens at once, the player's move to the cut scene
// point, the sequence, and then the menu. The steps add up, so changing one wait shifts every
// later check.
TEST_F(FinalScene, TheEndingSilencesTheLevelStopsTheEnemiesAndEndsInTheMenuWithTheProgressGone) {
  ReadyForTheEnd();
  ASSERT_TRUE(SaveFileExists());
  PlacePlayer(kInFinalTrigger);
  ASSERT_TRUE(final->finalStarted);
  FPSAnimatorController* body = Body();
  EXPECT_TRUE(body->controlDisabled);
  EXPECT_FALSE(body->GetFirstPersonController()->enabled());
  EXPECT_EQ(hud->mask->color.a, 0) << "the HUD is off at once";
  AudioController* audio = AudioController::Instance();
  EXPECT_TRUE(audio->musicStoped && audio->ambientStoped);
  for (const char* character : {"Jo", "Johnny", "YardGuard"})
    EXPECT_FALSE(Obj(character)) << character;

  // By now the player stands on the point with the character controller off.
  StepSeconds(3.1);
  EXPECT_FALSE(body->_characterController->enabled());
  engine::Transform& point = Obj("FinalCutScenePoint")->transform();
  EXPECT_LT(Vector3::Distance(body->transform().position(), point.position()), 0.01f);
  StepSeconds(2);
  engine::TimelinePlayer* sequence = final->timelinePlayer.get();
  ASSERT_TRUE(sequence && sequence->isPlaying());
  // On unscaled time the sequence keeps running whatever the time scale is.
  EXPECT_EQ(sequence->updateMode, engine::DirectorUpdateMode::UnscaledGameTime);

  // Something wakes the guard during the sequence: it is put back to sleep within 30 frames.
  engine::GameObject* guard = On<AI_Optimizer>("AI_Optimizer")->streetChars[1].get();
  ASSERT_TRUE(guard);
  guard->SetActive(true);
  // One frame more than the thirty allowed, so the guard's sleep is checked just past the limit.
  Step(31);
  EXPECT_FALSE(guard->activeSelf());
  StepSeconds(5.5);  // about six seconds into the sequence
  ASSERT_TRUE(Obj("FinalTitle")) << "the closing title";
  auto* title = engine::FindChildComponent<engine::Text>(Obj("FinalTitle")->transform(), "Title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text, "THE END") << "in the player's language";
  // Erasing has to wait until the sequence is over, or a game stopped in the middle could not be
  // continued.
  EXPECT_TRUE(SaveFileExists()) << "nothing is erased during the sequence";
  EXPECT_EQ(engine::Preferences::GetInt("IntroComplete"), 1);

  // At most 900 frames, fifteen seconds at sixty a second; the loop stops as soon as the menu is
  // the active scene.
  for (int frame = 0; frame < 60 * 15 && engine::SceneManager::GetActiveScene().name != "MainMenu";
       ++frame)
    Step();
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
  EXPECT_FALSE(SaveFileExists());
  EXPECT_FALSE(engine::Preferences::HasKey("IntroComplete"));
  EXPECT_FALSE(engine::Preferences::HasKey("StoryChain.MainDoor"))
      << "the doors start locked again";
  // Gives the menu's own scripts a few frames to set up before its button is read.
  Step(3);
  EXPECT_EQ(GlobalSettings::GameTime(), 2);
  engine::Button* cont = Obj("ContinueBtn")->GetComponent<engine::Button>();
  EXPECT_FALSE(cont->interactable()) << "only a new game to start";
}

TEST_F(FinalScene, AGameStoppedDuringTheFinalSequenceCanStillBeContinued) {
  ReadyForTheEnd();
  PlacePlayer(kInFinalTrigger);
  StepSeconds(8);  // well into the sequence
  ASSERT_TRUE(final->timelinePlayer->isPlaying());

  // Loading over the running sequence stands for a restart: whatever was not saved is lost, and
  // the ending has to be ready to start from the beginning.
  Load("test/StoryChain");  // the game stopped here and was started again
  EXPECT_TRUE(SaveFileExists());
  EXPECT_TRUE(story->IsInActiveQuests("GetOut"));
  EXPECT_TRUE(Obj("FinalTrigger")) << "the trigger is back, ready for the ending";
  EXPECT_FALSE(FinalCutSceneHelper::Instance()->finalStarted);
  EXPECT_FALSE(Body()->controlDisabled);
}

TEST_F(FinalScene, AFinalTriggerWithoutItsCutScenePointSaysSoOnceAndTheGameGoesOn) {
  // Removed at once, not at the end of the frame, so the bare helper added below can become the
  // Instance.
  engine::DestroyImmediate(&FinalCutSceneHelper::Instance()->gameObject());
  engine::GameObject* bare = Make("BareFinalTrigger");
  // The timeline player and the needed quest are both supplied, which leaves the missing point as
  // the only reason to refuse.
  bare->AddComponent<engine::TimelinePlayer>();
  auto* helper = bare->AddComponent<FinalCutSceneHelper>();
  helper->finalStartNeededQuest = "GetOut";
  Step(3);
  ASSERT_EQ(FinalCutSceneHelper::Instance(), helper);
  EXPECT_EQ(log.Count("FinalCutSceneHelper 'BareFinalTrigger': no finalCutScenePoint"), 1);
  story->StartQuest("GetOut");
  helper->FinalStart();
  // A second call shows that a refusal neither changes the state nor logs again.
  helper->FinalStart();
  EXPECT_FALSE(helper->finalStarted);
  EXPECT_FALSE(Body()->controlDisabled);
  StepSeconds(20);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "test/StoryChain");
  // The shorter text counts every message from this helper, so no other complaint may have joined
  // the first.
  EXPECT_EQ(log.Count("FinalCutSceneHelper 'BareFinalTrigger'"), 1);
}

}  // namespace
}  // namespace game
