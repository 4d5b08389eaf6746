#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/result.h"

namespace engine {

// Opens OpenAL Soft on deviceName (empty: the default device) with up to `channels` sources.
// The error says why when no device, context or sources open. Set ALSOFT_DRIVERS=null
// before the first call for OpenAL Soft's null output (benchmarks on machines without sound).
Result<std::unique_ptr<AudioBackend>> OpenOpenAlBackend(const std::string& deviceName,
                                                        int channels);

}  // namespace engine
