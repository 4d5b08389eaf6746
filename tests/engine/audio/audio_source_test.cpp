/*
 * Runs AudioSource components in a test world and reads the outcome from the silent backend's
 * channels. A test makes an object with a source, sets its fields, calls Play and steps whole game
 * frames; channel 0 then shows the clip it holds, its gain and its position. Listener volume and
 * backend options are set through static calls and so outlive a test's world: the fixture's
 * destructor resets the first, and the fallback test puts back the second.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/transform.h"
#include "support/world_fixture.h"
#include "wav_fixture.h"

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioService;
using engine::AudioSource;
using engine::SilentBackend;

namespace {

using audio_test::SilentClip;

class AudioSourceTest : public testing_support::WorldTest {
 protected:
  ~AudioSourceTest() override { AudioListener::volume(1); }
  SilentBackend& Backend() {
    // The cast is unchecked, so it holds only while the fixture's world runs on the silent
    // backend.
    return static_cast<SilentBackend&>(world.GetService<AudioService>().backend());
  }
  AudioSource* MakeSource(const char* name, float seconds) {
    auto* s = Make(name)->AddComponent<AudioSource>();
    s->clip = SilentClip(seconds);
    return s;
  }
};

}  // namespace

TEST_F(AudioSourceTest, PlaysForTheClipLengthOfGameFrames) {
  // As a scene loads it: fields set before the object wakes, so playOnAwake finds its clip.
  engine::GameObject* door = Make("Door");
  door->SetActive(false);
  AudioSource* source = door->AddComponent<AudioSource>();
  source->clip = SilentClip(0.5f);
  EXPECT_FALSE(source->isPlaying());
  door->SetActive(true);
  EXPECT_TRUE(source->isPlaying()) << "playOnAwake starts a source that has a clip";
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // Play after Stop starts from zero, so the frame counts below measure the whole clip.
  source->Play();
  Step(29);  // 29/60 s
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 29 / 60.0f, 1e-4f);
  // The 30th frame brings the clock to 30/60 = 0.5 s, the clip's length, which ends playback and
  // frees the channel.
  Step(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Backend().channel(0).clip, nullptr);
}

TEST_F(AudioSourceTest, SourceOnAnInactiveObjectIsSilentAndNotPlaying) {
  AudioSource* source = MakeSource("Alarm", 2);
  // With looping on, the clip's own end cannot be the reason for the silence checked below.
  source->loop = true;
  source->playOnAwake = false;
  source->Play();
  Step(3);
  ASSERT_TRUE(source->isPlaying());
  ASSERT_NE(Backend().channel(0).clip, nullptr);

  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Backend().channel(0).clip, nullptr);
  // Requests made while the object is inactive must be dropped, not queued. The loop looks at each
  // channel because a one-shot need not land on channel 0.
  source->Play();
  source->PlayOneShot(SilentClip(1));
  Step(1);
  EXPECT_FALSE(source->isPlaying());
  for (int c = 0; c < Backend().channelCount(); ++c)
    EXPECT_EQ(Backend().channel(c).clip, nullptr) << c;

  source->gameObject().SetActive(true);
  EXPECT_FALSE(source->isPlaying()) << "reactivation does not resume a stopped source";
  source->Play();
  EXPECT_TRUE(source->isPlaying());

  source->enabled(false);  // a disabled source on an active object is silent too
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, HeardFromTheListenerThroughItsGroup) {
  auto mixer =
      engine::AudioMixer::Load(HUSHTOWN_SOURCE_DIR "/data/mixer.json", "mixer.json").value();
  ASSERT_TRUE(mixer);
  Make("Main Camera")->AddComponent<AudioListener>()->transform().position({0, 0, 30});
  AudioSource* source = MakeSource("Shot", 5);
  source->spatialBlend = 1;
  source->maxDistance = 50;
  source->outputAudioMixerGroup = mixer->FindMatchingGroups("Scenery").at(0);
  source->transform().position({0, 0, 4.5f});  // 25.5 m away: half way from 1 to 50 m
  source->Play();
  Step(1);
  // Rolloff from 1 to 50 m: 1 - (25.5 - 1) / 49 = 0.5.
  EXPECT_NEAR(Backend().channel(0).gain, 0.5f, 1e-5f);
  EXPECT_TRUE(Backend().channel(0).positional);
  EXPECT_FLOAT_EQ(Backend().channel(0).position.z, 4.5f);
  EXPECT_FLOAT_EQ(Backend().listenerPosition().z, 30);

  // The change is made on SFX, the parent of Scenery, and reaches the playing source at the next
  // step: -20 dB is a factor of 0.1.
  mixer->SetFloat("SFXVolume", -20);
  source->transform().position({0, 0, 60});  // 30 m: 1 - 29/49 of full volume, at 0.1
  Step(1);
  EXPECT_NEAR(Backend().channel(0).gain, 0.1f * (1 - 29 / 49.0f), 1e-5f);

  AudioListener::volume(0);
  Step(1);
  EXPECT_EQ(Backend().channel(0).gain, 0);
  AudioListener::volume(1);
  Step(1);
  EXPECT_GT(Backend().channel(0).gain, 0);
}

TEST_F(AudioSourceTest, ACopyTakesTheFieldsButStartsSilent) {
  AudioSource* source = MakeSource("Radio", 3);
  source->volume = 0.3f;
  AudioSource copy(*source);
  EXPECT_EQ(copy.clip, source->clip);
  EXPECT_FLOAT_EQ(copy.volume, 0.3f);
  EXPECT_FALSE(copy.isPlaying());
}

TEST_F(AudioSourceTest, NoDeviceFallsBackToTheSilentTwinWithOneLogLine) {
  engine::AudioBackendOptions saved = AudioService::backendOptions();
  AudioService::backendOptions(
      {engine::AudioBackendKind::Device, "Hushtown test device that does not exist", 8});
  engine::World other(MakeOptions());
  AudioService& service = other.GetService<AudioService>();
  // Put back only after GetService, so the service exists by then whether the world's constructor
  // or that call creates it.
  AudioService::backendOptions(saved);
  // The fixture's world becomes current again while the second one is still alive.
  world.MakeCurrent();
  EXPECT_EQ(service.backend().name(), "silent");
  EXPECT_EQ(log.Count("Audio: "), 1);
  EXPECT_TRUE(log.Contains("did not open")) << (log.lines().empty() ? "" : log.lines().back());
}
