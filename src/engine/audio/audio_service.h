#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/service.h"

namespace engine {

class AudioListener;
class AudioPlayback;
class AudioSource;
class World;

// The world's sound: the playback state behind every AudioSource and the listener, on the
// backend chosen when the service is created. Clocks advance before Update by the frame's
// unscaled time (a sound card keeps playing while the game is paused); positions and
// gains go to the backend at the end of the frame, after everything has moved.
class AudioService : public Service {
 public:
  static constexpr ServicePlace kPlace = ServicePlace::Audio;
  explicit AudioService(World& world);
  ~AudioService() override;

  // The backend that services created from now on open. The default is the silent twin,
  // which tests and the headless runner use; the windowed game asks for the device.
  static void backendOptions(const AudioBackendOptions& options);
  static const AudioBackendOptions& backendOptions();

  AudioPlayback& playback() { return *playback_; }
  AudioBackend& backend();

  // The listener sounds are heard from, or none.
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

  // Sources and listeners join while enabled (the one contract of service.h).
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void Add(AudioListener& listener);
  void Remove(AudioListener& listener);

  void OnInput() override;
  void OnEndFrame() override;

 private:
  World& world_;
  std::unique_ptr<AudioPlayback> playback_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
};

}  // namespace engine
