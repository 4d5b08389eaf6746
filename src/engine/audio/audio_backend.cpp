#include "engine/audio/audio_backend.h"

#include "engine/audio/openal_backend.h"
#include "engine/audio/silent_backend.h"

namespace engine {

AudioBackendChoice CreateAudioBackend(const AudioBackendOptions& options) {
  AudioBackendChoice choice;
  if (options.kind == AudioBackendKind::Device) {
    std::string error;
    choice.backend = OpenOpenAlBackend(options.deviceName, options.channels, &error);
    if (choice.backend) return choice;
    choice.fallbackReason = error;
  }
  choice.backend = std::make_unique<SilentBackend>(options.channels);
  return choice;
}

}  // namespace engine
