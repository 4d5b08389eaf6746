/*
 * Checks the mixer's group tree, its exposed volume parameters and its document parser. The first
 * tests load the game's own mixer.json, so renaming or moving a group there changes their results;
 * the parser test feeds small inline documents instead. Volumes go in as decibels by parameter
 * name and come out as linear gains on the groups, where a parent's gain also scales its children.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::AudioMixer;
using engine::AudioMixerGroup;

namespace {

// The gain cases rely on each call giving a mixer with untouched volumes: the third case expects
// an SFX gain of 1 although the first set -20 dB.
std::shared_ptr<AudioMixer> GameMixer() {
  auto result = AudioMixer::Load(HUSHTOWN_SOURCE_DIR "/data/mixer.json", "mixer.json");
  EXPECT_TRUE(result) << result.error().Text();
  return *result;
}

// Keeps the order of the groups, so comparing the result with a list checks order as well as
// membership.
std::vector<std::string> Names(const std::vector<std::shared_ptr<AudioMixerGroup>>& groups) {
  std::vector<std::string> names;
  for (const auto& g : groups) names.push_back(g->name());
  return names;
}

// Returns the first group of that name, or null if there is none; the pointer does not keep the
// mixer alive.
AudioMixerGroup* Group(AudioMixer& mixer, const std::string& name) {
  for (const auto& g : mixer.groups())
    if (g->name() == name) return g.get();
  return nullptr;
}

}  // namespace

TEST(AudioMixer, FindsGroupsByPath) {
  auto mixer = GameMixer();
  ASSERT_TRUE(mixer);
  using Names_ = std::vector<std::string>;
  struct Case {
    const char* path;
    Names_ expect;
  };
  // A path is a run of whole names that may start at any level, and a match brings its descendants
  // along. So "SFX/UI" finds UI, "Mast" finds nothing, and "Master/UI" finds nothing because the
  // SFX level between them is left out. The empty path matches the whole tree.
  const Case cases[] = {
      {"Master", {"Master", "SFX", "Scenery", "Player", "UI", "Music"}},
      {"", {"Master", "SFX", "Scenery", "Player", "UI", "Music"}},
      {"SFX", {"SFX", "Scenery", "Player", "UI"}},
      {"Master/SFX", {"SFX", "Scenery", "Player", "UI"}},
      {"Master/Music", {"Music"}},
      {"UI", {"UI"}},
      {"SFX/UI", {"UI"}},
      {"Mast", {}},
      {"Music/SFX", {}},
      {"Master/UI", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Names(mixer->FindMatchingGroups(c.path)), c.expect) << c.path;
}

TEST(AudioMixer, EveryGameGroupSitsBelowMaster) {
  // The game finds its groups by name among those matching "Master"; each must be there.
  auto mixer = GameMixer();
  ASSERT_TRUE(mixer);
  auto names = Names(mixer->FindMatchingGroups("Master"));
  // A count of exactly one catches a duplicated name as well as a missing one; additional groups
  // would pass.
  for (const char* wanted : {"Master", "SFX", "Scenery", "Player", "Music", "UI"})
    EXPECT_EQ(std::count(names.begin(), names.end(), wanted), 1) << wanted;
}

TEST(AudioMixer, ExposedVolumeBecomesGroupGain) {
  auto mixer = GameMixer();
  ASSERT_TRUE(mixer);
  EXPECT_EQ(mixer->exposedParameters(), (std::vector<std::string>{"SFXVolume", "MusicVolume"}));

  struct Case {
    const char* parameter;
    float decibels;
    float sfx, scenery, music;  // expected linear gains after the change
  };
  // Gain is 10^(dB/20): -20 gives 0.1, -6.0206 gives 0.5 and the +20 limit gives 10. Scenery
  // follows SFX as its child, while Music is a sibling and stays at 1.
  const Case cases[] = {
      {"SFXVolume", -20, 0.1f, 0.1f, 1.0f},
      {"SFXVolume", -6.0206f, 0.5f, 0.5f, 1.0f},
      {"MusicVolume", -80, 1.0f, 1.0f, 0.0f},
      {"MusicVolume", -200, 1.0f, 1.0f, 0.0f},  // clamped to -80: silent, not negative
      {"SFXVolume", 40, 10.0f, 10.0f, 1.0f},    // clamped to +20 dB
  };
  for (const Case& c : cases) {
    auto fresh = GameMixer();
    std::uint64_t before = fresh->revision();
    ASSERT_TRUE(fresh->SetFloat(c.parameter, c.decibels)) << c.parameter;
    EXPECT_GT(fresh->revision(), before);
    EXPECT_NEAR(Group(*fresh, "SFX")->gain(), c.sfx, 1e-4f) << c.parameter << " " << c.decibels;
    EXPECT_NEAR(Group(*fresh, "Scenery")->gain(), c.scenery, 1e-4f)
        << c.parameter << " " << c.decibels;
    EXPECT_NEAR(Group(*fresh, "Music")->gain(), c.music, 1e-4f) << c.parameter << " " << c.decibels;
    // The start value lies outside the -80 to 20 range, so a GetFloat that reports success without
    // writing would fail the comparison.
    float read = 12345;
    ASSERT_TRUE(fresh->GetFloat(c.parameter, read));
    EXPECT_FLOAT_EQ(read, std::clamp(c.decibels, -80.0f, 20.0f));
  }

  // An unknown parameter must fail both calls and leave the caller's variable as it was.
  float untouched = 7;
  EXPECT_FALSE(mixer->SetFloat("VoiceVolume", -10));
  EXPECT_FALSE(mixer->GetFloat("VoiceVolume", untouched));
  EXPECT_EQ(untouched, 7);
  // A NaN from a broken volume curve must not poison every gain below the group.
  mixer->SetFloat("SFXVolume", -10);
  // Clamping alone would not stop a NaN, since its comparisons are false and std::clamp hands it
  // back. The previous -10 has to survive.
  mixer->SetFloat("SFXVolume", NAN);
  EXPECT_FLOAT_EQ(Group(*mixer, "SFX")->volume(), -10);
}

TEST(AudioMixer, BrokenDocumentsGiveOneError) {
  struct Case {
    const char* text;
    const char* expect;
  };
  // Unknown fields are errors and not skipped, so a misspelt key is reported. Names may not
  // contain '/', which separates the levels of a path, and siblings may not share a name.
  const Case cases[] = {
      {"{", "mixer 'm.json'"},
      {R"({"groups": {}})", "unknown field 'groups'"},
      {R"({"name": "x"})", "needs a 'master'"},
      {R"({"master": {"name": "Master", "children": [{"name": "A"}, {"name": "A"}]}})", "repeats"},
      {R"({"master": {"name": "Master", "colour": 1}})", "unknown field 'colour'"},
      {R"({"master": {"name": "Master", "volume": "loud"}})", "not a number"},
      {R"({"master": {"name": "Ma/ster"}})", "containing '/'"},
      {R"({"master": {"name": "Master"}, "exposedParameters": [{"name": "V", "group": "Master/SFX", "property": "volume"}]})",
       "names no group 'Master/SFX'"},
      {R"({"master": {"name": "Master"}, "exposedParameters": [{"name": "V", "group": "Master", "property": "pitch"}]})",
       "unknown property 'pitch'"},
  };
  for (const Case& c : cases) {
    auto result = AudioMixer::Parse(c.text, "m.json");
    EXPECT_FALSE(result) << c.text;
    // The message has to name the document as well as the cause.
    EXPECT_NE(result.error().Text().find("m.json"), std::string::npos) << result.error().Text();
    EXPECT_NE(result.error().Text().find(c.expect), std::string::npos)
        << c.text << " -> " << result.error().Text();
  }
}
