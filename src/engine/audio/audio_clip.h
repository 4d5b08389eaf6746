#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/data/assets.h"

namespace engine {

// A decoded sound: 16-bit signed PCM, interleaved when stereo. Immutable once built, so one
// clip is shared (std::shared_ptr<AudioClip>) by every source and backend buffer that plays it.
class AudioClip {
 public:
  // name: for logs and errors (usually the data path, "sounds/jump.wav").
  // channels: 1 (mono) or 2 (stereo). frequency: sample frames per second.
  // samples: channels x frame count values, interleaved left/right for stereo.
  AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames per channel (a stereo frame counts once).
  int samples() const { return frames_; }
  // Duration in seconds of one pass through the clip.
  float length() const { return length_; }
  // The interleaved sample values, channels() per frame.
  std::span<const std::int16_t> data() const { return data_; }

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int frames_;
  float length_;
  std::vector<std::int16_t> data_;
};

// Scene fields of type std::shared_ptr<AudioClip> take a WAV path in the data folder
// ("sounds/jump.wav").
template <>
struct AssetLoader<AudioClip> {
  static Result<std::shared_ptr<AudioClip>> Load(const std::filesystem::path& file);
};

}  // namespace engine
