// Sources, listeners, clips and mixer groups as scene data reference them.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/application.h"
#include "engine/data/assets.h"
#include "engine/data/registry.h"
#include "engine/data/scene_manager.h"
#include "support/data_folder.h"
#include "support/world_fixture.h"
#include "wav_fixture.h"

using namespace engine;

namespace {

// Gives each test a data folder of its own with the real mixer settings, a generated sound and a
// build list that names the scene "Level". The tests write that scene file themselves before
// loading it.
class AudioScene : public testing_support::WorldTest {
 protected:
  AudioScene() {
    data.Copy(HUSHTOWN_SOURCE_DIR "/data/mixer.json", "mixer.json");
    // 4000 samples at 8000 a second.
    auto wav = audio_test::MakeWav({1, 1, 8000, 16, 4000});  // half a second
    // The length is passed along because the bytes contain zeros, at which a plain C string would
    // end.
    data.Write("sounds/beep.wav", {reinterpret_cast<const char*>(wav.data()), wav.size()});
    Write("build.json", R"({"scenes": ["Level"]})");
  }
  void Write(const std::string& rel, const std::string& text) { data.Write(rel, text); }
  // The cast is not checked. It holds only while the world's audio service runs on the silent
  // backend.
  SilentBackend& Backend() {
    return static_cast<SilentBackend&>(world.GetService<AudioService>().backend());
  }
  // Created before the constructor's body runs, which already writes into it.
  testing_support::DataFolder data{"audio-data"};
};

}  // namespace

TEST_F(AudioScene, SceneSourcesPlayTheirClipsIntoTheSharedMixer) {
  Write("scenes/Level.json", R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, 10], "components": [{"type": "AudioListener"}]},
    {"name": "Keypad", "components": [
      {"type": "AudioSource", "clip": "sounds/beep.wav", "volume": 0.5, "loop": true,
       "priority": 64, "spatialBlend": 1, "maxDistance": 19,
       "outputAudioMixerGroup": "mixer.json#UI"}]},
    {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "sounds/beep.wav",
                                      "playOnAwake": false}]}
  ]})");
  ASSERT_TRUE(testing_support::Succeeded(SceneManager::TryLoadScene("Level")));
  auto* keypad = GameObject::Find("Keypad")->GetComponent<AudioSource>();
  auto* quiet = GameObject::Find("Quiet")->GetComponent<AudioSource>();
  ASSERT_TRUE(keypad->clip);
  // Compares the pointers: both sources name the same file and must share one loaded clip.
  EXPECT_EQ(keypad->clip, quiet->clip) << "one clip, loaded once";
  EXPECT_FLOAT_EQ(keypad->clip->length(), 0.5f);
  // The scene gives just the file and the group's name, and the group is found at its full path
  // below Master and SFX.
  EXPECT_EQ(keypad->outputAudioMixerGroup->path(), "Master/SFX/UI");
  EXPECT_EQ(keypad->priority, 64);
  EXPECT_TRUE(keypad->isPlaying()) << "playOnAwake";
  EXPECT_FALSE(quiet->isPlaying());

  Step(1);  // 10 m from the listener: 1 - 9/18 of the volume
  // The source's volume of 0.5 times the distance factor of 0.5 gives 0.25. Channel 0 is the
  // keypad's, as the other source has not started.
  EXPECT_NEAR(Backend().channel(0).gain, 0.25f, 1e-5f);
  auto mixer = Assets::Get<AudioMixer>("mixer.json");
  ASSERT_TRUE(mixer) << mixer.error().Text();
  (*mixer)->SetFloat("SFXVolume", -20);
  Step(1);
  // -20 dB is a factor of 0.1. It is set on SFX and reaches the source through UI, the group below
  // it.
  EXPECT_NEAR(Backend().channel(0).gain, 0.025f, 1e-5f);

  // One second is twice the clip's length, so a source that did not loop would have ended.
  Step(60);
  EXPECT_TRUE(keypad->isPlaying()) << "looping";
  CallOperation(*keypad, "Stop");
  EXPECT_FALSE(keypad->isPlaying());
  CallOperation(*quiet, "Play");
  EXPECT_TRUE(quiet->isPlaying());
}

// Covers a file that is not there, a file that exists but is no sound, a group the mixer lacks and
// a mixer reference without a group. Each must fail the load with a message that names the cause.
TEST_F(AudioScene, BrokenAudioReferencesStopTheLoad) {
  struct Case {
    const char* field;
    const char* expect;
  };
  const Case cases[] = {
      {R"("clip": "sounds/missing.wav")", "sounds/missing.wav"},
      {R"("clip": "mixer.json")", "not a RIFF/WAVE"},
      {R"("outputAudioMixerGroup": "mixer.json#Voices")", "no group 'Voices'"},
      {R"("outputAudioMixerGroup": "mixer.json")", "mixer.json#Group"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same scene file, so the load has to read it afresh.
    Write("scenes/Level.json",
          std::string(R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", )") +
              c.field + "}]}]}");
    const std::string error = testing_support::ErrorText(SceneManager::TryLoadScene("Level"));
    EXPECT_FALSE(error.empty()) << c.field;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.field << " -> " << error;
    // A failed load must leave none of the scene's objects behind, not even the one whose
    // component was at fault.
    EXPECT_EQ(GameObject::Find("S"), nullptr);
  }
}
