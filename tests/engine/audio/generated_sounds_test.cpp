// The synthesised clips the build writes into its data folder: every one the game needs is
// there, decodes, and has the length and loudness its use implies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_decoder.h"

namespace {

// Accepted range for one clip; both ends are inclusive.
struct Expected {
  const char* name;
  float minSeconds, maxSeconds;
  float minPeak, maxPeak;  // linear, of full scale
};

// The peak bounds scale by 32767: 0.3 to 0.7 accepts a largest sample from 9831 to 22936. The loop
// test below keeps its own list of names, so a new looping clip has to be entered in both places.
const Expected kClips[] = {
    {"step_hard_1.wav", 0.1f, 0.4f, 0.3f, 0.7f},
    {"step_hard_2.wav", 0.1f, 0.4f, 0.3f, 0.7f},
    {"step_hard_3.wav", 0.1f, 0.4f, 0.3f, 0.7f},
    {"step_hard_4.wav", 0.1f, 0.4f, 0.3f, 0.7f},
    {"step_crouch_1.wav", 0.1f, 0.5f, 0.1f, 0.4f},
    {"step_crouch_2.wav", 0.1f, 0.5f, 0.1f, 0.4f},
    {"jump.wav", 0.2f, 0.8f, 0.3f, 0.9f},
    {"land.wav", 0.2f, 0.8f, 0.4f, 0.95f},
    {"door_slide.wav", 0.8f, 2.5f, 0.3f, 0.9f},
    {"door_creak_loop.wav", 1, 5, 0.2f, 0.7f},
    {"alarm_loop.wav", 1, 4, 0.15f, 0.6f},
    {"keypad_beep.wav", 0.05f, 0.3f, 0.2f, 0.7f},
    {"error_buzz.wav", 0.2f, 1, 0.2f, 0.7f},
    {"electro_shot.wav", 0.2f, 1.2f, 0.4f, 0.95f},
    {"reload.wav", 0.4f, 1.5f, 0.3f, 0.9f},
    {"stamina_restore.wav", 0.4f, 2, 0.2f, 0.7f},
    {"photo_shutter.wav", 0.2f, 0.8f, 0.3f, 0.9f},
    {"fall_thud.wav", 0.2f, 1, 0.5f, 0.95f},
    {"dialog_murmur_loop.wav", 2, 10, 0.2f, 0.6f},
    {"vehicle_engine_loop.wav", 1, 5, 0.15f, 0.6f},
    {"music_indoors.wav", 60, 120, 0.4f, 0.8f},
    {"music_outdoors.wav", 60, 120, 0.4f, 0.8f},
    {"music_pursuit.wav", 60, 120, 0.4f, 0.8f},
    {"ambient_indoor_loop.wav", 10, 60, 0.1f, 0.4f},
    {"ambient_outdoor_loop.wav", 10, 60, 0.1f, 0.4f},
};

}  // namespace

TEST(GeneratedSounds, EveryClipIsInTheBuildDataWithItsLengthAndLoudness) {
  // The clips are build output, hence the binary directory and not the source directory.
  const std::string dir = HUSHTOWN_BINARY_DIR "/data/sounds/";
  for (const Expected& e : kClips) {
    auto result = engine::LoadWavFile(dir + e.name, std::string("sounds/") + e.name);
    // An assertion ends the whole test, so the clips after the first one that fails to load are
    // not checked in that run.
    ASSERT_TRUE(result) << result.error().Text()
                        << " (the build writes these; build the hushtown_sounds target)";
    // The reference points into the clip held by the result, which lives until the end of this
    // pass.
    const engine::AudioClip& clip = **result;
    EXPECT_GE(clip.length(), e.minSeconds) << e.name;
    EXPECT_LE(clip.length(), e.maxSeconds) << e.name;
    int peak = 0;
    // Taking the magnitude as an int matters for -32768, whose positive value does not fit in 16
    // bits.
    for (std::int16_t s : clip.data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GE(peak / 32767.0f, e.minPeak) << e.name;
    EXPECT_LE(peak / 32767.0f, e.maxPeak) << e.name;
  }
}

TEST(GeneratedSounds, LoopsJoinWithoutAClick) {
  // A loop's last sample must lead into its first as smoothly as its samples follow each
  // other elsewhere; a jump far beyond the clip's own largest step is an audible click.
  const std::string dir = HUSHTOWN_BINARY_DIR "/data/sounds/";
  for (const char* name :
       {"door_creak_loop.wav", "alarm_loop.wav", "dialog_murmur_loop.wav",
        "vehicle_engine_loop.wav", "music_indoors.wav", "music_outdoors.wav", "music_pursuit.wav",
        "ambient_indoor_loop.wav", "ambient_outdoor_loop.wav"}) {
    auto result = engine::LoadWavFile(dir + name, name);
    ASSERT_TRUE(result) << result.error().Text();
    auto data = (*result)->data();
    // Samples are interleaved: channel c of frame i sits at i * ch + c, so channel 1 of stereo
    // frame 3 is element 7.
    const int ch = (*result)->channels();
    const std::size_t frames = static_cast<std::size_t>((*result)->samples());
    for (int c = 0; c < ch; ++c) {
      // Each channel is judged against its own steps, so a lively left channel cannot excuse a
      // jump in a quiet right one.
      int largestStep = 0;
      for (std::size_t i = 1; i < frames; ++i)
        largestStep = std::max(largestStep, std::abs(data[i * ch + c] - data[(i - 1) * ch + c]));
      // The step from the last frame back to the first. If the largest inner step is 500, a seam
      // of 500 passes and 501 fails.
      int seam = std::abs(data[c] - data[(frames - 1) * ch + c]);
      EXPECT_LE(seam, largestStep) << name << " channel " << c;
    }
  }
}
