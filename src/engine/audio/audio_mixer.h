#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer_group.h"
#include "engine/core/result.h"
#include "engine/data/assets.h"

namespace engine {

class AudioMixer;

// A loaded mixer, or what is wrong with it, placed at "mixer '<name>'".
using MixerResult = Result<std::shared_ptr<AudioMixer>>;

// The mixer asset: a tree of groups under one root ("Master") and named float parameters
// exposed to the game, each bound to one group's volume in decibels. Loaded from JSON:
//   { "name": "...", "master": { "name": "Master", "volume": 0, "children": [ ... ] },
//     "exposedParameters": [ { "name": "SFXVolume", "group": "Master/SFX",
//                              "property": "volume" } ] }
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  // text: the JSON document; name: for errors (usually the data path, "mixer.json").
  static MixerResult Parse(std::string_view text, const std::string& name);
  static MixerResult Load(const std::filesystem::path& file, const std::string& name);

  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  ~AudioMixer();

  const std::string& name() const { return name_; }
  AudioMixerGroup& master() const { return *groups_.front(); }
  // Every group, the root first, then depth first in authored order.
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // Groups at or below the place named by subPath, in tree order. subPath is one or more
  // group names joined by '/' that must match consecutive levels of a group's path, starting
  // at any level: "Master" gives every group, "SFX" and "Master/SFX" give SFX and the groups
  // nested in it. An empty subPath gives every group; no match gives an empty list. Each
  // handle keeps the mixer alive, so a source routed to a group never outlives it.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
  // A handle on one of this mixer's groups that keeps the mixer alive.
  std::shared_ptr<AudioMixerGroup> Share(AudioMixerGroup& group) const;

  // Sets an exposed parameter (decibels for a volume). False, and no change, if the mixer
  // exposes no parameter of that name.
  bool SetFloat(std::string_view parameter, float value);
  // Reads an exposed parameter into value. False, value untouched, if there is none.
  bool GetFloat(std::string_view parameter, float& value) const;
  // The exposed parameter names, in authored order.
  std::vector<std::string> exposedParameters() const;

  // Grows whenever a group volume changes, so players of sound re-read gains only then.
  std::uint64_t revision() const { return revision_; }

 private:
  friend class AudioMixerGroup;
  friend class MixerBuilder;
  struct Exposed {
    std::string name;
    AudioMixerGroup* group;
  };
  AudioMixer() = default;

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Exposed> exposed_;
  std::uint64_t revision_ = 0;
};

// Scene fields of type std::shared_ptr<AudioMixer> take the mixer's path ("mixer.json").
template <>
struct AssetLoader<AudioMixer> {
  static MixerResult Load(const std::filesystem::path& file);
};

}  // namespace engine
