#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// Writes RGBA pixels (top row first) as a PNG file. The file appears whole
// or not at all: it is written beside the target and renamed over it.
// The error says why it could not be written.
Result<void> WritePng(const std::filesystem::path& file, int width, int height,
                      const std::vector<std::uint8_t>& rgba);

}  // namespace engine
