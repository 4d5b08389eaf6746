#pragma once

#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// The backend without a device. It keeps what each channel was told so tests can see what a
// device would have played; the clocks that decide when sounds end live in the playback
// layer, so game logic runs the same here as on a device.
class SilentBackend final : public AudioBackend {
 public:
  struct Channel {
    std::shared_ptr<AudioClip> clip;  // none when stopped
    bool paused = false;
    bool loop = false;
    float offset = 0;  // where the last Start began, seconds
    float gain = 0;
    Vector3 position;
    bool positional = false;
  };

  explicit SilentBackend(int channels);

  std::string_view name() const override { return "silent"; }
  bool hasDevice() const override { return false; }
  int channelCount() const override { return static_cast<int>(channels_.size()); }
  void Start(int channel, const std::shared_ptr<AudioClip>& clip, float offset, bool loop) override;
  void Stop(int channel) override;
  void SetPaused(int channel, bool paused) override;
  void SetLoop(int channel, bool loop) override;
  void SetParams(int channel, float gain, Vector3 position, bool positional) override;
  void SetListener(Vector3 position, Vector3 forward, Vector3 up) override;

  const Channel& channel(int index) const { return channels_.at(static_cast<std::size_t>(index)); }
  Vector3 listenerPosition() const { return listenerPosition_; }

 private:
  std::vector<Channel> channels_;
  Vector3 listenerPosition_;
};

}  // namespace engine
