#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/vector3.h"

namespace engine {

class AudioClip;

// What renders sound. The playback layer above decides what plays, for how long and how loud
// (its clocks follow the game's clock); a backend only makes it audible on a fixed set of
// channels. Two implementations: OpenAL Soft on a device, and a silent twin without one.
// Channels are numbered 0 .. channelCount() - 1.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // "OpenAL Soft" or "silent", for logs.
  virtual std::string_view name() const = 0;
  // True when sound reaches a device (even OpenAL Soft's null output).
  virtual bool hasDevice() const = 0;
  // How many sounds can be heard at once.
  virtual int channelCount() const = 0;

  // Starts clip on channel at offset seconds into it, replacing whatever the channel played.
  // loop: the clip repeats until Stop or SetLoop(false).
  virtual void Start(int channel, const std::shared_ptr<AudioClip>& clip, float offset,
                     bool loop) = 0;
  // Silences channel and lets go of its clip.
  virtual void Stop(int channel) = 0;
  virtual void SetPaused(int channel, bool paused) = 0;
  virtual void SetLoop(int channel, bool loop) = 0;
  // gain: final linear gain, distance roll-off included (the backend attenuates nothing).
  // positional: false plays centred on the listener; true pans from the world position.
  virtual void SetParams(int channel, float gain, Vector3 position, bool positional) = 0;
  // The listener's world position and orientation (unit forward and up vectors).
  virtual void SetListener(Vector3 position, Vector3 forward, Vector3 up) = 0;

  // Brackets a frame's worth of changes so the device applies them together.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};

// Which backend to open.
enum class AudioBackendKind {
  Device,  // OpenAL Soft; the silent twin when no device opens
  Silent,  // never touch a device (tests, the headless runner)
};

struct AudioBackendOptions {
  AudioBackendKind kind = AudioBackendKind::Device;
  // OpenAL device to open; empty for the system default.
  std::string deviceName;
  // Channels to ask for; a device may give fewer.
  int channels = 64;
};

struct AudioBackendChoice {
  std::unique_ptr<AudioBackend> backend;
  // Why the device could not be used, when a device was asked for and the silent twin came
  // back instead; empty otherwise.
  std::string fallbackReason;
};

// Opens the backend the options ask for. Never fails: without a device, the silent twin.
AudioBackendChoice CreateAudioBackend(const AudioBackendOptions& options);

}  // namespace engine
