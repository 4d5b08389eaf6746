// How the player and the audio service listen to the characters' shared
// knowledge and the indoor detector: the pursuit events reach the movement
// controller and the music, the verdicts switch the playlists, and the body
// hands its transform over when it registers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai_test_support.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/audio/audio_controller.h"
#include "game/player/first_person_controller_my.h"
#include "game/player/fps_animator_controller.h"
#include "support/result_check.h"

namespace game {
namespace {

// Two fixtures build just enough of a world for an event to travel from the characters' side to
// its listener. AudioWiring assembles the audio service by hand, while PlayerWiring loads a street
// scene and adds the knowledge to it. A test then pushes one input, such as a verdict, an enemy's
// state or a walking axis, and reads the effect off the listener's own fields. The indoor flag,
// the events and the input axes are static, so a test sets what it depends on itself.
std::shared_ptr<engine::AudioClip> Clip(const std::string& path) {
  auto clip = engine::Assets::Get<engine::AudioClip>(path);
  EXPECT_TRUE(clip) << path;
  return clip ? *clip : nullptr;
}

class AudioWiring : public AiWorldTest {
 protected:
  // Both sources exist before the controller is added, and neither plays by itself, so what sounds
  // later is the controller's doing.
  AudioWiring() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    Make("AIData")->AddComponent<AIDataAboutPlayer>();
    engine::GameObject* service = Make("AudioController");
    service->AddComponent<engine::AudioSource>()->playOnAwake = false;
    Make("AmbientPlayer", service)->AddComponent<engine::AudioSource>()->playOnAwake = false;
    audio = service->AddComponent<AudioController>();
    // Four different clips, so comparing pointers tells which list was chosen. The file names do
    // not follow the roles: the outdoor loop serves as the indoor ambient.
    indoorMusic = Clip("sounds/music_indoors.wav");
    outdoorMusic = Clip("sounds/music_outdoors.wav");
    indoorAmbient = Clip("sounds/ambient_outdoor_loop.wav");
    outdoorAmbient = Clip("sounds/door_creak_loop.wav");
    // One clip to a list leaves a single possible pick, so the tests can name the expected clip.
    audio->indoorMusic = {indoorMusic};
    audio->outdoorMusic = {outdoorMusic};
    audio->indoorAmbient = {indoorAmbient};
    audio->outdoorAmbient = {outdoorAmbient};
    Step();
  }
  AudioController* audio = nullptr;
  std::shared_ptr<engine::AudioClip> indoorMusic, outdoorMusic, indoorAmbient, outdoorAmbient;
};

TEST_F(AudioWiring, TheIndoorDetectorsVerdictsSwitchTheMusicAndTheAmbient) {
  TriggerReactionController::indoor(true);
  // The playlist and the ambient source change within the call, with no frame between; only the
  // music player lags behind.
  EXPECT_EQ(audio->music.front(), indoorMusic);
  EXPECT_EQ(audio->ambientPlayer->clip, indoorAmbient);
  StepSeconds(2.5);  // the playing clip fades out first
  EXPECT_EQ(audio->musicPlayer->clip, indoorMusic);
  TriggerReactionController::indoor(false);
  EXPECT_EQ(audio->music.front(), outdoorMusic);
  EXPECT_EQ(audio->ambientPlayer->clip, outdoorAmbient);
}

TEST_F(AudioWiring, TheRestoredPlaylistsFollowTheIndoorFlag) {
  const bool flags[] = {true, false};
  for (bool indoor : flags) {
    // Written straight to the flag rather than through indoor(), so the lists are
    // RestorePlayLists' own choice. The second pass starts from the indoor lists, so leftovers
    // cannot satisfy it.
    TriggerReactionController::playerIndoor = indoor;
    audio->RestorePlayLists();
    EXPECT_EQ(audio->music.front(), indoor ? indoorMusic : outdoorMusic);
    EXPECT_EQ(audio->ambientClips.front(), indoor ? indoorAmbient : outdoorAmbient);
  }
}

TEST_F(AudioWiring, APursuitStopsTheAmbientAndItsEndPlaysItAgain) {
  audio->disturbingMusic = Clip("sounds/music_pursuit.wav");
  audio->ambientClips = {outdoorAmbient};
  audio->PlayAmbientClip();
  ASSERT_TRUE(audio->ambientPlayer->isPlaying());
  // Enemy 1 is the only one reporting, so its Pursuit starts the chase and its Wait, under the
  // same ID, ends it.
  AIDataAboutPlayer::Instance()->SetEnemysStatus(1, AI_State::Pursuit);
  EXPECT_FALSE(audio->ambientPlayer->isPlaying());
  EXPECT_TRUE(audio->ambientStoped);
  AIDataAboutPlayer::Instance()->SetEnemysStatus(1, AI_State::Wait);
  EXPECT_TRUE(audio->ambientPlayer->isPlaying());
}

TEST_F(AudioWiring, ADisabledServiceHearsNothing) {
  audio->enabled(false);
  TriggerReactionController::indoor(true);
  // The list may be empty or hold another clip; what matters is that the verdict did not put the
  // indoor one there.
  EXPECT_TRUE(audio->music.empty() || audio->music.front() != indoorMusic);
  // Zero also means nobody else in this fixture listens, so another subscriber added to it would
  // fail these counts.
  EXPECT_EQ(TriggerReactionController::e_PlayerIndoor.Count(), 0u);
  EXPECT_EQ(AIDataAboutPlayer::e_pursuitStarted.Count(), 0u);
}

class PlayerWiring : public AiWorldTest {
 protected:
  PlayerWiring() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    EXPECT_TRUE(
        testing_support::Succeeded(engine::SceneManager::TryLoadScene("test/PlayerStreet")));
    Make("AIData")->AddComponent<AIDataAboutPlayer>();
    body = FPSAnimatorController::Instance();
    // The nearest mesh point is read without further stepping, so these frames must be enough to
    // find it.
    Step(30);
  }
  // An axis left pushed by a test that ended early would otherwise walk the player in the next
  // one.
  ~PlayerWiring() override { engine::Input::ClearAxes(); }
  FPSAnimatorController* body = nullptr;
};

TEST_F(PlayerWiring, TheBodyHandsItsTransformToTheKnowledge) {
  ASSERT_TRUE(body);
  EXPECT_EQ(AIDataAboutPlayer::playerTransform.get(), &body->transform());
}

TEST_F(PlayerWiring, APursuitTakesThePlayersObstacleAwayAndItsEndPutsItBack) {
  ASSERT_TRUE(body);
  engine::NavMeshAgent* obstacle = body->GetFirstPersonController()->obstacle.get();
  ASSERT_TRUE(obstacle);
  // Checked first, so that the disabled state below can only come from the pursuit.
  ASSERT_TRUE(obstacle->enabled());
  AIDataAboutPlayer::Instance()->SetEnemysStatus(1, AI_State::Pursuit);
  EXPECT_FALSE(obstacle->enabled());
  AIDataAboutPlayer::Instance()->SetEnemysStatus(1, AI_State::Wait);
  EXPECT_TRUE(obstacle->enabled());
}

TEST_F(PlayerWiring, TheStepsOfThePlayerIndoorsReachTheCharacters) {
  ASSERT_TRUE(body);
  struct Case {
    bool indoor;
    bool heard;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.indoor ? "indoors" : "outdoors");
    TriggerReactionController::playerIndoor = c.indoor;
    // A counter for this case alone: the outdoor pass must end at zero after the indoor one has
    // counted steps.
    int* heard = Count(AIDataAboutPlayer::e_Noise);
    engine::Input::SetAxis("Vertical", 1);
    StepSeconds(2);
    engine::Input::SetAxis("Vertical", 0);
    EXPECT_EQ(*heard > 0, c.heard);
    EXPECT_GT(AIDataAboutPlayer::Instance()->noise().value, 0) << "stored either way";
    // Without this reset the indoor noise would still be stored and satisfy the outdoor pass's
    // check.
    AIDataAboutPlayer::Instance()->l_noise = Noise();
  }
}

TEST_F(PlayerWiring, ThePlayersNearestMeshPointReachesTheKnowledge) {
  ASSERT_TRUE(body);
  FirstPersonController_My* fpc = body->GetFirstPersonController();
  // Without a found point, two untouched values could compare equal.
  ASSERT_TRUE(fpc->hasClosestPoint);
  EXPECT_EQ(AIDataAboutPlayer::Instance()->lastClosestPoint, fpc->lastClosestPoint);
}

}  // namespace
}  // namespace game
