#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA pixels (top row first) as a PNG file. The file appears whole
// or not at all: it is written beside the target and renamed over it.
// False, with a line in `error`, when it cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace engine
