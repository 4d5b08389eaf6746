/*
 * Drives AudioPlayback directly, without a world, and compares the voices' own state with what
 * reaches the silent backend's channels. Time moves only through Step, by default in frames of
 * 0.02 s, so clip ends and loop positions can be counted exactly in frames. A voice is created,
 * given settings and a clip, then played; it keeps its clock even when no channel is left for it.
 * Tests that change settings or volumes on a playing voice step once before they look at the
 * channels.
 */
#include "engine/audio/audio_playback.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/silent_backend.h"
#include "wav_fixture.h"

using engine::AudioClip;
using engine::AudioPlayback;
using engine::SilentBackend;
using engine::Vector3;

namespace {

using audio_test::SilentClip;

// An AudioPlayback on a silent backend whose channels the test can still inspect.
struct Playback {
  explicit Playback(int channels = 8) {
    auto backend = std::make_unique<SilentBackend>(channels);
    // Taken before the move below, which leaves the local pointer null.
    silent = backend.get();
    playback = std::make_unique<AudioPlayback>(std::move(backend));
  }
  // Steps n frames of dt seconds, syncing like the frame loop does.
  void Step(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) {
      playback->Advance(dt);
      playback->Sync();
    }
  }
  // Not owned: the backend belongs to playback, so this is valid only as long as that object
  // lives.
  SilentBackend* silent;
  std::unique_ptr<AudioPlayback> playback;
};

}  // namespace

TEST(AudioPlayback, ClipPlaysForItsLengthOnGameTime) {
  Playback p;
  auto v = p.playback->CreateVoice();
  p.playback->SetClip(v, SilentClip(1.0f));
  p.playback->Play(v);
  EXPECT_TRUE(p.playback->IsPlaying(v));
  // Play claims a channel at once, before any frame has been stepped.
  EXPECT_EQ(p.silent->channel(0).clip, p.playback->clip(v));

  // 49 frames of 0.02 s give 0.98 s; the 50th reaches the clip's 1.0 s, which stops the voice and
  // sets its time back to 0.
  p.Step(49);
  EXPECT_TRUE(p.playback->IsPlaying(v));
  EXPECT_NEAR(p.playback->Time(v), 0.98f, 1e-4f);
  p.Step(1);
  EXPECT_FALSE(p.playback->IsPlaying(v));
  EXPECT_EQ(p.playback->Time(v), 0);
  EXPECT_EQ(p.silent->channel(0).clip, nullptr) << "the channel is freed when the clip ends";
}

TEST(AudioPlayback, AFreedVoiceIdNeverReachesTheVoiceThatReusesItsSlot) {
  Playback p;
  auto old = p.playback->CreateVoice();
  p.playback->DestroyVoice(old);
  auto reused = p.playback->CreateVoice();
  EXPECT_EQ(reused.index, old.index) << "the slot is reused";
  // The ids share an index yet differ, which is how a stale id is told apart from the slot's new
  // owner. Using one throws and does not act on the new voice.
  EXPECT_NE(reused, old);
  EXPECT_THROW(p.playback->Play(old), std::out_of_range);
  EXPECT_THROW(p.playback->DestroyVoice(old), std::out_of_range);
  EXPECT_FALSE(AudioPlayback::VoiceId{}) << "a default id is no voice";
  p.playback->SetClip(reused, SilentClip(1.0f));
  p.playback->Play(reused);
  EXPECT_TRUE(p.playback->IsPlaying(reused));
  EXPECT_EQ(p.playback->voiceCount(), 1);
}

TEST(AudioPlayback, LoopKeepsPlayingUntilLoopingStops) {
  Playback p;
  auto v = p.playback->CreateVoice();
  p.playback->settings(v).loop = true;
  p.playback->SetClip(v, SilentClip(0.5f));
  p.playback->Play(v);
  p.Step(60);  // 1.2 s: more than two passes
  EXPECT_TRUE(p.playback->IsPlaying(v));
  // 1.2 s less two passes of 0.5 s leaves 0.2 s into the third.
  EXPECT_NEAR(p.playback->Time(v), 0.2f, 1e-4f);
  EXPECT_TRUE(p.silent->channel(0).loop);

  p.playback->settings(v).loop = false;  // the current pass plays to its end
  p.Step(1);
  EXPECT_FALSE(p.silent->channel(0).loop);
  // The clock goes from 0.22 s to 0.48 s here, still inside the pass; the next frame reaches 0.5 s
  // and, with looping off, ends it.
  p.Step(13);
  EXPECT_TRUE(p.playback->IsPlaying(v));
  p.Step(1);
  EXPECT_FALSE(p.playback->IsPlaying(v));
}

TEST(AudioPlayback, PauseHoldsTheClockAndUnPauseResumes) {
  Playback p;
  auto v = p.playback->CreateVoice();
  p.playback->SetClip(v, SilentClip(1.0f));
  p.playback->Play(v);
  p.Step(10);
  p.playback->Pause(v);
  EXPECT_FALSE(p.playback->IsPlaying(v));
  EXPECT_TRUE(p.silent->channel(0).paused);
  // These 2 s would run past the end of the 1 s clip if the paused clock still moved.
  p.Step(100);
  EXPECT_NEAR(p.playback->Time(v), 0.2f, 1e-4f);
  p.playback->UnPause(v);
  EXPECT_TRUE(p.playback->IsPlaying(v));
  EXPECT_FALSE(p.silent->channel(0).paused);
  // 0.2 s already played plus 40 frames of 0.02 s makes exactly the clip's 1.0 s.
  p.Step(40);
  EXPECT_FALSE(p.playback->IsPlaying(v));
}

TEST(AudioPlayback, OneShotMixesOverTheMainClip) {
  Playback p;
  auto v = p.playback->CreateVoice();
  p.playback->settings(v).volume = 0.5f;
  p.playback->SetClip(v, SilentClip(0.2f));
  p.playback->Play(v);
  // The one-shot gets a channel of its own, and its scale multiplies the voice's volume: 0.5 * 0.8
  // = 0.4.
  p.playback->PlayOneShot(v, SilentClip(1.0f), 0.8f);
  EXPECT_NE(p.silent->channel(0).clip, nullptr);
  EXPECT_NE(p.silent->channel(1).clip, nullptr);
  EXPECT_FLOAT_EQ(p.silent->channel(1).gain, 0.4f);

  p.Step(10);  // the main clip has ended, the one-shot goes on
  EXPECT_EQ(p.silent->channel(0).clip, nullptr);
  // IsPlaying covers one-shots too, so it stays true after the main clip has ended.
  EXPECT_TRUE(p.playback->IsPlaying(v));
  p.playback->Stop(v);  // Stop silences one-shots too
  EXPECT_FALSE(p.playback->IsPlaying(v));
  EXPECT_EQ(p.silent->channel(1).clip, nullptr);
}

TEST(AudioPlayback, PositionedGainRollsOffLinearlyToMaxDistance) {
  struct Case {
    float blend;
    float distance;
    float gain;
  };
  // Gain is full up to 1 m, then falls in a straight line to 0 at maxDistance. The blend mixes
  // that with an unpositioned gain of 1: at 25.5 m the rolloff is 0.5, so a blend of 0.5 gives 0.5
  // * 1 + 0.5 * 0.5 = 0.75.
  const Case cases[] = {
      {1, 0, 1},  {1, 1, 1},  {1, 25.5f, 0.5f}, {1, 50, 0},
      {1, 80, 0}, {0, 80, 1}, {0.5f, 50, 0.5f}, {0.5f, 25.5f, 0.75f},
  };
  for (const Case& c : cases) {
    Playback p;
    auto v = p.playback->CreateVoice();
    auto& s = p.playback->settings(v);
    s.spatialBlend = c.blend;
    s.maxDistance = 50;
    s.position = {3, 0, 0};
    // The listener shares the source's x of 3, so the distance is the z value alone. Measuring
    // from the origin would give a different result.
    p.playback->SetListener({3, 0, c.distance}, {0, 0, 1}, {0, 1, 0});
    p.playback->SetClip(v, SilentClip(1.0f));
    p.playback->Play(v);
    p.Step(1);
    EXPECT_NEAR(p.playback->mainGain(v), c.gain, 1e-5f) << c.blend << " at " << c.distance;
    EXPECT_EQ(p.silent->channel(0).positional, c.blend > 0);
  }
}

TEST(AudioPlayback, GroupAndListenerVolumesScaleRoutedSources) {
  auto mixer =
      engine::AudioMixer::Load(HUSHTOWN_SOURCE_DIR "/data/mixer.json", "mixer.json").value();
  ASSERT_TRUE(mixer);
  // Voices take groups as raw pointers. The mixer is declared before the playback, so it is
  // destroyed after it.
  auto scenery = mixer->FindMatchingGroups("Scenery").at(0).get();
  auto music = mixer->FindMatchingGroups("Music").at(0).get();
  Playback p;
  auto door = p.playback->CreateVoice();
  auto song = p.playback->CreateVoice();
  p.playback->settings(door).outputGroup = scenery;
  p.playback->settings(door).volume = 0.8f;
  p.playback->settings(song).outputGroup = music;
  for (auto v : {door, song}) {
    p.playback->SetClip(v, SilentClip(5));
    p.playback->Play(v);
  }
  p.Step(1);
  EXPECT_FLOAT_EQ(p.playback->mainGain(door), 0.8f);

  mixer->SetFloat("SFXVolume", -20);  // Scenery sits in SFX
  p.Step(1);
  // 0.8 of its own volume times 0.1 for -20 dB on the parent group; the song is routed through
  // Music and does not change.
  EXPECT_NEAR(p.playback->mainGain(door), 0.08f, 1e-6f);
  EXPECT_FLOAT_EQ(p.playback->mainGain(song), 1.0f);

  p.playback->listenerVolume(0);
  p.Step(1);
  EXPECT_EQ(p.playback->mainGain(door), 0);
  EXPECT_EQ(p.playback->mainGain(song), 0);
  EXPECT_TRUE(p.playback->IsPlaying(song)) << "a muted listener does not stop the clocks";
  p.playback->listenerVolume(0.5f);
  p.Step(1);
  EXPECT_FLOAT_EQ(p.playback->mainGain(song), 0.5f);
}

TEST(AudioPlayback, ImportantSoundsTakeChannelsAndTheOthersComeBack) {
  // Two channels for three voices force a choice. A lower priority number means a more important
  // sound.
  Playback p(2);
  auto low = p.playback->CreateVoice();
  auto mid = p.playback->CreateVoice();
  auto high = p.playback->CreateVoice();
  p.playback->settings(low).priority = 200;
  p.playback->settings(mid).priority = 128;
  p.playback->settings(high).priority = 0;
  for (auto v : {low, mid}) {
    p.playback->SetClip(v, SilentClip(2));
    p.playback->Play(v);
  }
  p.playback->SetClip(high, SilentClip(0.5f));
  p.playback->Play(high);
  p.Step(1);
  // The least important went virtual: still playing on its clock, not heard.
  EXPECT_TRUE(p.playback->IsPlaying(low));
  // A main gain of -1 marks a voice without a channel. A voice that holds one reports 0 or more,
  // even when it is muted.
  EXPECT_EQ(p.playback->mainGain(low), -1);
  EXPECT_GE(p.playback->mainGain(mid), 0);
  EXPECT_GE(p.playback->mainGain(high), 0);

  auto lower = p.playback->CreateVoice();
  p.playback->settings(lower).priority = 256;
  p.playback->SetClip(lower, SilentClip(2));
  p.playback->Play(lower);  // nothing less important to take from
  p.Step(1);
  EXPECT_EQ(p.playback->mainGain(lower), -1);

  // The important voice has played 2 frames and needs 25 to reach 0.5 s, so it ends within these
  // 24. By then the clock of "low" stands at 26 * 0.02 = 0.52 s, although it was not heard.
  p.Step(24);  // the important clip ends; its channel goes to "low", the next most important
  EXPECT_FALSE(p.playback->IsPlaying(high));
  EXPECT_GE(p.playback->mainGain(low), 0);
  EXPECT_EQ(p.playback->mainGain(lower), -1);
  const auto& lowClip = p.playback->clip(low);
  // The returning voice may get either channel, since "mid" holds the other, so it is looked up by
  // its clip.
  int channel = p.silent->channel(0).clip == lowClip ? 0 : 1;
  ASSERT_EQ(p.silent->channel(channel).clip, lowClip);
  // The tolerance is just over one frame of 0.02 s. A sound restarted from its beginning would
  // miss it by far.
  EXPECT_NEAR(p.silent->channel(channel).offset, p.playback->Time(low), 0.021f)
      << "the returning sound resumes where its clock is";
  EXPECT_GT(p.playback->Time(low), 0.4f);
}

TEST(AudioPlayback, DeviceThatDoesNotOpenFallsBackToTheSilentTwin) {
  auto choice = engine::CreateAudioBackend(
      {engine::AudioBackendKind::Device, "Hushtown test device that does not exist", 16});
  ASSERT_TRUE(choice.backend);
  EXPECT_FALSE(choice.backend->hasDevice());
  EXPECT_EQ(choice.backend->name(), "silent");
  // The fallback keeps the channel count that was asked for.
  EXPECT_EQ(choice.backend->channelCount(), 16);
  EXPECT_NE(choice.fallbackReason.find("did not open"), std::string::npos) << choice.fallbackReason;

  // Silence chosen on purpose is not a fallback, so no reason is given.
  auto silent = engine::CreateAudioBackend({engine::AudioBackendKind::Silent, "", 8});
  EXPECT_EQ(silent.backend->name(), "silent");
  EXPECT_TRUE(silent.fallbackReason.empty());
}
