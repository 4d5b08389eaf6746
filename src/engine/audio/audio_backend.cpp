/*
 * Opens the OpenAL device when one is asked for and builds the silent backend otherwise or when
 * opening fails, so the caller gets a backend either way.
 */
#include "engine/audio/audio_backend.h"

#include "engine/audio/openal_backend.h"
#include "engine/audio/silent_backend.h"

namespace engine {

AudioBackendChoice CreateAudioBackend(const AudioBackendOptions& options) {
  AudioBackendChoice choice;
  if (options.kind == AudioBackendKind::Device) {
    auto device = OpenOpenAlBackend(options.deviceName, options.channels);
    if (device) {
      choice.backend = std::move(*device);
      return choice;
    }
    choice.fallbackReason = device.error().Text();
  }
  choice.backend = std::make_unique<SilentBackend>(options.channels);
  return choice;
}

}  // namespace engine
