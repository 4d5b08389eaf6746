/*
 * Builds a complete WAV image in memory, header first and then interleaved samples, and only then
 * touches the disk. The byte helpers append to one vector, so the order of calls is the file
 * layout.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace sound_gen {
namespace {

// WAV is little-endian: 0x1234 is stored as 34 12.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

// Scaling by 32767 keeps both ends in range: -1 becomes -32767 and 1 becomes 32767.
std::int16_t ToPcm(float s) {
  float c = std::clamp(s, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lround(c * 32767.0f));
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, int rate, const std::vector<float>& left,
              const std::vector<float>* right) {
  const std::uint32_t channels = right ? 2 : 1;
  const std::uint32_t frames = static_cast<std::uint32_t>(left.size());
  const std::uint32_t dataBytes = frames * channels * 2;
  std::vector<std::uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // Counts the bytes after this field: 36 of remaining header plus the samples.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, channels);
  Put32(b, static_cast<std::uint32_t>(rate));
  // Bytes per second: 88200 for stereo at 22050.
  Put32(b, static_cast<std::uint32_t>(rate) * channels * 2);
  Put16(b, channels * 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, dataBytes);
  // The count comes from left, so right must be at least as long.
  for (std::uint32_t i = 0; i < frames; ++i) {
    Put16(b, static_cast<std::uint16_t>(ToPcm(left[i])));
    if (right) Put16(b, static_cast<std::uint16_t>(ToPcm((*right)[i])));
  }
  // Written aside and renamed, so a build stopped half-way never leaves a torn clip behind.
  std::filesystem::path temp = file;
  temp += ".part";
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

}  // namespace sound_gen
