#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

// Opens OpenAL Soft on deviceName (empty: the default device) with up to `channels` sources.
// Returns none and sets *error when no device or context opens. Set ALSOFT_DRIVERS=null
// before the first call for OpenAL Soft's null output (benchmarks on machines without sound).
std::unique_ptr<AudioBackend> OpenOpenAlBackend(const std::string& deviceName, int channels,
                                                std::string* error);

}  // namespace engine
