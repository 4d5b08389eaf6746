/*
 * Records what each channel was last told and plays nothing. The constructor sizes the channel
 * vector once, and the other methods overwrite fields in it; a channel index outside it throws
 * std::out_of_range from at().
 */
#include "engine/audio/silent_backend.h"

#include <algorithm>

namespace engine {

// A count below 1 becomes 1, so channel 0 exists even when 0 is asked for.
SilentBackend::SilentBackend(int channels)
    : channels_(static_cast<std::size_t>(std::max(channels, 1))) {}

void SilentBackend::Start(int channel, const std::shared_ptr<AudioClip>& clip, float offset,
                          bool loop) {
  Channel& c = channels_.at(static_cast<std::size_t>(channel));
  c.clip = clip;
  c.offset = offset;
  c.loop = loop;
  c.paused = false;
}

void SilentBackend::Stop(int channel) {
  Channel& c = channels_.at(static_cast<std::size_t>(channel));
  // Gives up this channel's share of the clip; loop, offset, gain and position stay readable.
  c.clip.reset();
  c.paused = false;
}

void SilentBackend::SetPaused(int channel, bool paused) {
  channels_.at(static_cast<std::size_t>(channel)).paused = paused;
}

void SilentBackend::SetLoop(int channel, bool loop) {
  channels_.at(static_cast<std::size_t>(channel)).loop = loop;
}

void SilentBackend::SetParams(int channel, float gain, Vector3 position, bool positional) {
  Channel& c = channels_.at(static_cast<std::size_t>(channel));
  c.gain = gain;
  c.position = position;
  c.positional = positional;
}

void SilentBackend::SetListener(Vector3 position, Vector3, Vector3) {
  listenerPosition_ = position;
}

}  // namespace engine
