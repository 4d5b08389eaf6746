#pragma once

#include <filesystem>
#include <vector>

namespace sound_gen {

// Writes 16-bit PCM. left alone is mono; with right (same length) the file is stereo.
// Samples are -1..1 and are clipped beyond. Returns false if the file cannot be written.
bool WriteWav(const std::filesystem::path& file, int rate, const std::vector<float>& left,
              const std::vector<float>* right = nullptr);

}  // namespace sound_gen
