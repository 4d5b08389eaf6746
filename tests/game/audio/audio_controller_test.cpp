// The audio service: the pool of effect sources with its take-over by priority, the
// mixer-group routing, loops and their stop handles, and the music and ambient players.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/data/registry.h"
#include "game/audio/animation_events_listener.h"
#include "game/audio/audio_controller.h"
#include "game/audio/func_n_source.h"
#include "game/player/fps_animator_controller.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::AudioClip;
using engine::Vector3;

// Plays sounds through a real AudioController with clips from the default data folder and reads
// the results straight from its sources. One fixture builds a complete service with player, mixer
// and ambient source, while a second leaves the setup to its tests so that parts can be left out.
// Effects take a source from a fixed pool and give it back by switching its object off; music and
// ambient each have a player of their own, whose fades advance only as frames are stepped.
// Playlists are filled before the first step, because the service picks its opening clip then.
std::shared_ptr<AudioClip> Clip(const std::string& path) {
  auto clip = engine::Assets::Get<AudioClip>(path);
  EXPECT_TRUE(clip) << path << ": " << (clip ? "" : clip.error().message);
  return clip ? *clip : nullptr;
}

// Each test gets a fresh service whose priorities follow from distance alone, so a test sets a
// sound's rank by where it plays it.
class AudioService : public testing_support::WorldTest {
 protected:
  AudioService() {
    engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
    // The listener: sounds are prioritised by their distance to the player.
    Make("Player")->AddComponent<FPSAnimatorController>();
    engine::GameObject* service = Make("AudioController");
    service->AddComponent<engine::AudioSource>()->playOnAwake = false;
    Make("AmbientPlayer", service)->AddComponent<engine::AudioSource>()->playOnAwake = false;
    // The controller is added last because it looks for its music and ambient sources when it
    // registers. Both must exist by then, the ambient one as a child with this name.
    audio = service->AddComponent<AudioController>();
    auto mixer = engine::Assets::Get<engine::AudioMixer>("mixer.json");
    EXPECT_TRUE(mixer);
    if (mixer) audio->mixer = *mixer;
    // Near sounds get the larger number, and a larger number takes a smaller one's source.
    audio->priorityByDistance = engine::AnimationCurve::Linear(0, 100, 100, 0);
    step = Clip("sounds/step_hard_1.wav");
    longClip = Clip("sounds/door_creak_loop.wav");
  }
  // A sound whose priority number is `priority` (the curve above).
  void PlayWithPriority(int priority, std::shared_ptr<AudioClip> clip) {
    // The player stays at the origin, so the distance is the x coordinate and the curve turns it
    // back into the wanted number: priority 70 is played 30 m away, and 100 - 30 gives 70. The
    // curve covers 0 to 100.
    audio->PlaySoundAtPosition(Vector3(static_cast<float>(100 - priority), 0, 0), clip,
                               MixerGroup::SFX);
  }
  int Busy() const {
    int n = 0;
    // A source counts as busy while its object is active, whether or not it is sounding, since
    // that is how the pool marks a source as taken.
    for (const auto& s : audio->audioSources) n += s->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  AudioController* audio = nullptr;
  std::shared_ptr<AudioClip> step, longClip;
};

TEST_F(AudioService, ThePoolIsMadeAtRegistrationAndStartsFree) {
  // No frame has been stepped yet, so the pool and both players must be there as soon as the
  // component is added. The size is asserted first because the loop indexes the sources.
  ASSERT_EQ(audio->audioSources.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(audio->audioSources[i]->gameObject().name(), "AudioSource_" + std::to_string(i));
    EXPECT_FALSE(audio->audioSources[i]->gameObject().activeSelf());
  }
  EXPECT_TRUE(audio->musicPlayer);
  EXPECT_TRUE(audio->ambientPlayer);
}

// Seven sounds fill the pool in creation order; the eighth takes over the first source
// whose priority number is below its own, or is dropped.
TEST_F(AudioService, AnEighthSoundTakesTheFirstSourceOfLowerPriority) {
  struct Case {
    std::vector<int> playing;
    int eighth;
    int expectedSource;  // -1: dropped
  } cases[] = {
      {{50, 50, 50, 50, 50, 50, 50}, 60, 0},
      {{70, 30, 20, 70, 70, 70, 70}, 60, 1},
      {{70, 70, 70, 70, 70, 70, 10}, 60, 6},
      {{60, 60, 60, 60, 60, 60, 60}, 60, -1},  // equal is not lower
      {{90, 80, 70, 90, 90, 90, 90}, 60, -1},
  };
  Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "eighth " << c.eighth << " first " << c.playing[0]);
    // This empties the pool for the next case. No frame passes inside the loop, so no timed
    // release can free a source between the calls.
    for (const auto& s : audio->audioSources) AudioController::StopSoundLoop(s.get());
    // A free pool is filled in creation order, so the i-th number of the case ends up on source i,
    // which the next checks confirm.
    for (int p : c.playing) PlayWithPriority(p, longClip);
    ASSERT_EQ(Busy(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(audio->audioSources[i]->priority, c.playing[i]);
    // The search takes the first match and not the lowest: with 70, 30, 20 and a new sound of 60,
    // source 1 is taken although source 2 has the smaller number.
    PlayWithPriority(c.eighth, step);
    for (int i = 0; i < 7; ++i) {
      // For a dropped sound the expected index is -1, which matches no source, so all seven must
      // have kept their clip and priority.
      bool taken = i == c.expectedSource;
      EXPECT_EQ(audio->audioSources[i]->clip, taken ? step : longClip) << "source " << i;
      EXPECT_EQ(audio->audioSources[i]->priority, taken ? c.eighth : c.playing[i]);
    }
  }
}

// The first sound's release is never cancelled: it cuts the sound that took its source.
TEST_F(AudioService, TheFirstSoundsReleaseCutsTheSoundThatTookItsSource) {
  Step();
  // Only source 0 has a number below 60, so the ninetieth-rank sounds on the other six leave the
  // next call a single source to take.
  for (int i = 0; i < 7; ++i) PlayWithPriority(i == 0 ? 10 : 90, step);
  PlayWithPriority(60, longClip);
  engine::AudioSource& first = *audio->audioSources[0];
  ASSERT_EQ(first.clip, longClip);
  EXPECT_TRUE(first.isPlaying());
  // The release was timed for the short clip's 0.24 s, and the extra 0.05 s is three frames of
  // margin. The other six played the same clip, so the whole pool is free by then.
  StepSeconds(step->length() + 0.05);
  EXPECT_FALSE(first.gameObject().activeSelf());
  EXPECT_EQ(first.clip, nullptr);
  EXPECT_EQ(first.transform().position(), Vector3::zero());
  EXPECT_EQ(Busy(), 0);
}

TEST_F(AudioService, SoundsGoToTheMixerGroupOfTheirName) {
  Step();
  for (MixerGroup g : {MixerGroup::Master, MixerGroup::SFX, MixerGroup::Scenery, MixerGroup::Player,
                       MixerGroup::Music, MixerGroup::UI}) {
    auto group = audio->FindNeededMixerGroup(g);
    ASSERT_TRUE(group) << MixerGroupName(g);
    EXPECT_EQ(group->name(), MixerGroupName(g));
  }
  audio->PlaySoundAtPosition(Vector3(1, 2, 3), step, MixerGroup::Music, 0.5f);
  engine::AudioSource& s = *audio->audioSources[0];
  EXPECT_EQ(s.outputAudioMixerGroup->path(), "Master/Music");
  EXPECT_FLOAT_EQ(s.volume, 0.5f);
  EXPECT_FLOAT_EQ(s.spatialBlend, 1);
  EXPECT_FLOAT_EQ(s.maxDistance, 50);
  EXPECT_EQ(s.transform().position(), Vector3(1, 2, 3));
}

TEST_F(AudioService, WithoutTheNamedGroupNothingPlays) {
  Step();
  // With no groups the lookup fails, and the call has to give up before it takes a source or fills
  // in the handle.
  audio->groups.clear();
  std::optional<FuncNSource> handle;
  audio->PlaySoundAtPosition(Vector3(), longClip, MixerGroup::SFX, handle, true);
  EXPECT_FALSE(handle);
  EXPECT_EQ(Busy(), 0);
}

TEST_F(AudioService, ALoopPlaysUntilItsHandleStopsIt) {
  Step();
  std::optional<FuncNSource> handle;
  audio->PlaySoundAtPosition(Vector3(), step, MixerGroup::Scenery, handle, true);
  ASSERT_TRUE(handle);
  // The source is remembered before the stop, so that it can be examined afterwards without going
  // through the handle.
  engine::AudioSource* source = handle->source.get();
  // Three lengths are about 0.72 s, well past the moment at which a sound played once would have
  // been released.
  StepSeconds(step->length() * 3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop);
  handle->Stop();
  EXPECT_FALSE(source->gameObject().activeSelf());
  EXPECT_EQ(source->clip, nullptr);

  std::optional<FuncNSource> oneShot;
  audio->PlaySoundAtPosition(Vector3(), step, MixerGroup::Scenery, oneShot, false);
  // The handle is filled in only for loops, since a sound played once frees its source by itself.
  // The count of one also shows that the stopped loop gave its source back.
  EXPECT_FALSE(oneShot);
  EXPECT_EQ(Busy(), 1);
}

TEST_F(AudioService, PlaylistMusicFadesInToFullVolume) {
  audio->music = {longClip};
  Step();  // Start picks the clip
  engine::AudioSource& music = *audio->musicPlayer;
  EXPECT_EQ(music.clip, longClip);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_LT(music.volume, 0.1f);
  StepSeconds(0.5);
  // The fade takes about a second: after the first frame and 30 more the volume is near 31/60, or
  // 0.52. Another 0.6 s passes the end, where it stays at exactly 1.
  EXPECT_NEAR(music.volume, 0.5f, 0.05f);
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(music.volume, 1);
}

TEST_F(AudioService, APursuitSwapsInTheLoopingPursuitMusicAndStopsTheAmbient) {
  auto pursuit = Clip("sounds/music_pursuit.wav");
  audio->music = {longClip};
  audio->ambientClips = {step};
  audio->disturbingMusic = pursuit;
  Step();
  StepSeconds(1.2);
  EXPECT_TRUE(audio->ambientPlayer->isPlaying());
  audio->OnPursuitStarted();
  StepSeconds(0.5);
  EXPECT_NEAR(audio->musicPlayer->volume, 0.5f, 0.05f);  // the playlist clip fading out
  EXPECT_FALSE(audio->ambientPlayer->isPlaying());
  EXPECT_TRUE(audio->ambientStoped);
  // Together with the half second above this makes 2.1 s, room for one second of fading out and
  // one of fading in. The pursuit music stops at 0.4, not at full volume.
  StepSeconds(1.6);
  EXPECT_EQ(audio->musicPlayer->clip, pursuit);
  EXPECT_TRUE(audio->musicPlayer->loop);
  EXPECT_FLOAT_EQ(audio->musicPlayer->volume, 0.4f);

  audio->OnPursuitFinished();
  // The ambient player resumes within the call, without a step, while the music needs the
  // following seconds to fade out and in again.
  EXPECT_TRUE(audio->ambientPlayer->isPlaying());
  StepSeconds(2.2);
  EXPECT_EQ(audio->musicPlayer->clip, longClip);
  EXPECT_FALSE(audio->musicPlayer->loop);
  EXPECT_FLOAT_EQ(audio->musicPlayer->volume, 1);
}

TEST_F(AudioService, TheIntroSilencesBothPlayersAndItsEndFollowsTheOutdoorPlaylists) {
  auto indoor = Clip("sounds/music_indoors.wav");
  auto outdoor = Clip("sounds/music_outdoors.wav");
  audio->indoorMusic = {indoor};
  audio->outdoorMusic = {outdoor};
  audio->outdoorAmbient = {Clip("sounds/ambient_outdoor_loop.wav")};
  Step();
  audio->OnStartIntro();
  EXPECT_TRUE(audio->musicStoped);
  EXPECT_TRUE(audio->ambientStoped);
  // Both switches are asked for during the intro on purpose: while the stopped flags are set,
  // neither may start its player again.
  audio->IndoorMusicSwitch();
  audio->IndoorAmbientSwitch();
  Step();
  EXPECT_FALSE(audio->musicPlayer->isPlaying());
  EXPECT_FALSE(audio->ambientPlayer->isPlaying());

  audio->OnFinishIntro();
  EXPECT_FALSE(audio->musicStoped);
  EXPECT_FALSE(audio->ambientStoped);
  // The indoor list has a clip as well, so finding the outdoor one shows which list was chosen.
  // The change is made in the call itself, with no frame stepped.
  EXPECT_EQ(audio->musicPlayer->clip, outdoor);
  EXPECT_TRUE(audio->ambientPlayer->isPlaying());
}

TEST_F(AudioService, FadesStandStillWhileThePauseHoldsGameTime) {
  audio->music = {longClip};
  Step();
  StepSeconds(0.5);
  float before = audio->musicPlayer->volume;
  // Frames still run during the pause but game time does not advance. The scale is static, so it
  // is set back at the end; EXPECT does not leave the test early, so that line is reached.
  engine::Time::timeScale(0);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(audio->musicPlayer->volume, before);
  engine::Time::timeScale(1);
}

TEST_F(AudioService, AClipShorterThanTheFadesStartsItsFadeOutAtOnce) {
  audio->smoothTransitionTime = 2;
  audio->music = {step};  // 0.24 s
  Step();
  StepSeconds(1.0);  // faded in
  float peak = audio->musicPlayer->volume;
  EXPECT_GT(peak, 0.95f);
  // A clip of 0.24 s leaves no time to wait between fades. A tenth of a second into the fade-out
  // the volume has dropped by about a tenth, hence the bounds of the peak and 0.8.
  StepSeconds(0.1);  // no wait between the two fades
  EXPECT_LT(audio->musicPlayer->volume, peak);
  EXPECT_GT(audio->musicPlayer->volume, 0.8f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Sets only the data folder, so each test makes just the objects it needs and can leave one out.
class AudioServiceAlone : public testing_support::WorldTest {
 protected:
  AudioServiceAlone() { engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR); }
};

TEST_F(AudioServiceAlone, WithoutItsAmbientPlayerItSaysSoAndPlaysNoAmbient) {
  engine::GameObject* service = Make("AudioController");
  service->AddComponent<engine::AudioSource>();
  AudioController* audio = service->AddComponent<AudioController>();
  audio->ambientClips = {Clip("sounds/ambient_outdoor_loop.wav")};
  // Several frames are stepped so that a message repeated in every frame would raise the count
  // above one.
  Step(3);
  EXPECT_EQ(log.Count("AudioController: \"AmbientPlayer\" not found"), 1);
  EXPECT_FALSE(audio->ambientPlayer);
  // There is a clip to play, so only the player is missing. Both calls must cope with that, and
  // stopping still has to set the flag.
  audio->PlayAmbientClip();
  audio->StopAmbientPlayer();
  EXPECT_TRUE(audio->ambientStoped);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(AudioServiceAlone, AnAnimationEventFlipsABooleanParameter) {
  auto controller = engine::Assets::Get<engine::AnimatorController>("animators/player_body.json");
  ASSERT_TRUE(controller);
  engine::GameObject* body = Make("Body");
  auto* animator = body->AddComponent<engine::Animator>();
  animator->controller = *controller;
  auto* listener = body->AddComponent<AnimationEventsListener>();
  Step();
  EXPECT_FALSE(animator->GetBool("Crouch"));
  // Calls the listener by the operation's name with a string argument, so this covers its
  // registration too. Each call inverts the parameter: false becomes true here, and the direct
  // call below makes it false again.
  EXPECT_TRUE(engine::CallOperation(*listener, "ChangeBoolValue", std::string("Crouch")));
  EXPECT_TRUE(animator->GetBool("Crouch"));
  listener->ChangeBoolValue("Crouch");
  EXPECT_FALSE(animator->GetBool("Crouch"));
}

}  // namespace
}  // namespace game
