#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/assets.h"

namespace engine {

class AudioMixer;

// One bus of the mixer tree. Sources routed to a group are scaled by the group's gain and by
// the gains of every group above it, so lowering "SFX" also lowers the groups nested in it.
// Groups are owned by their AudioMixer and live exactly as long as it does.
class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  // Names from the root down, joined by '/': "Master/SFX/UI".
  const std::string& path() const { return path_; }
  AudioMixerGroup* parent() const { return parent_; }
  const std::vector<AudioMixerGroup*>& children() const { return children_; }
  AudioMixer& audioMixer() const { return *mixer_; }

  // The group's own volume in decibels, clamped to [-80, 20]; -80 is silence.
  float volume() const { return volumeDb_; }
  void volume(float decibels);
  // Linear factor of this group alone (1 at 0 dB, 0 at -80 dB).
  float ownGain() const;
  // Linear factor a routed source gets: this group's gain times every ancestor's.
  float gain() const;

 private:
  friend class AudioMixer;
  friend class MixerBuilder;
  AudioMixerGroup(AudioMixer* mixer, AudioMixerGroup* parent, std::string name);

  AudioMixer* mixer_;
  AudioMixerGroup* parent_;
  std::string name_;
  std::string path_;
  std::vector<AudioMixerGroup*> children_;
  float volumeDb_ = 0;
};

// Decibels to a linear amplitude factor; -80 dB and below is exactly silent.
float DecibelsToGain(float decibels);

// Scene fields of type std::shared_ptr<AudioMixerGroup> (a source's output) take the
// mixer's path, '#', and a group path as FindMatchingGroups reads it: "mixer.json#SFX".
// The group belongs to the same shared mixer asset that fields of type
// std::shared_ptr<AudioMixer> get, so its exposed parameters reach the routed sources.
template <>
struct AssetLoader<AudioMixerGroup> {
  static Result<std::shared_ptr<AudioMixerGroup>> Load(const std::filesystem::path& file);
};

}  // namespace engine
