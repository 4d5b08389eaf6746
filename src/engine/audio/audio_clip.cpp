#include "engine/audio/audio_clip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      data_(std::move(samples)) {
  // Clips are built by the decoder, which has already rejected these; a programming error
  // here must not turn into a division by zero or a negative length later.
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument("AudioClip: channels must be 1 or 2");
  if (frequency_ <= 0) throw std::invalid_argument("AudioClip: frequency must be positive");
  if (data_.size() % static_cast<std::size_t>(channels_) != 0)
    throw std::invalid_argument("AudioClip: sample count is not a whole number of frames");
  frames_ = static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
  length_ = static_cast<float>(static_cast<double>(frames_) / frequency_);
}

}  // namespace engine
