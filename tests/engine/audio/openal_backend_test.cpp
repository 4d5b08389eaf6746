// OpenAL Soft on its null output: the device path runs (buffers, sources, gains, positions,
// stops) and the game sees the same playing state as on the silent twin.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_playback.h"

using namespace engine;

TEST(OpenAlBackend, NullOutputPlaysOnTheSameClocksAsTheSilentTwin) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  auto choice = CreateAudioBackend({AudioBackendKind::Device, "", 4});
  ASSERT_TRUE(choice.backend->hasDevice()) << choice.fallbackReason;
  EXPECT_EQ(choice.backend->name(), "OpenAL Soft");
  ASSERT_EQ(choice.backend->channelCount(), 4);
  AudioPlayback playback(std::move(choice.backend));

  auto mono = std::make_shared<AudioClip>("mono", 1, 8000, std::vector<std::int16_t>(4000, 100));
  auto stereo =
      std::make_shared<AudioClip>("stereo", 2, 8000, std::vector<std::int16_t>(16000, -100));
  std::vector<AudioPlayback::VoiceId> voices;
  for (int i = 0; i < 6; ++i) {  // more sounds than channels: two go virtual
    auto v = playback.CreateVoice();
    playback.settings(v).spatialBlend = i % 2 ? 1.0f : 0.0f;
    playback.settings(v).position = {static_cast<float>(i), 0, 3};
    playback.SetClip(v, i % 2 ? mono : stereo);
    playback.Play(v);
    voices.push_back(v);
  }
  playback.PlayOneShot(voices[0], mono, 0.5f);
  for (int frame = 0; frame < 30; ++frame) {  // half a second
    for (auto v : voices) playback.settings(v).position.x += 0.1f;
    playback.SetListener({0, 0, static_cast<float>(frame) * 0.1f}, {0, 0, 1}, {0, 1, 0});
    playback.Advance(1 / 60.0f);
    playback.Sync();
  }
  EXPECT_FALSE(playback.IsPlaying(voices[1])) << "the half-second mono clip has ended";
  EXPECT_TRUE(playback.IsPlaying(voices[0])) << "the one-second stereo clip plays on";
  playback.Pause(voices[0]);
  playback.Advance(1);
  playback.UnPause(voices[0]);
  playback.SetTime(voices[0], 0.25f);
  playback.Sync();
  EXPECT_NEAR(playback.Time(voices[0]), 0.25f, 1e-6f);
  for (auto v : voices) playback.DestroyVoice(v);
  EXPECT_EQ(playback.voiceCount(), 0);
}
