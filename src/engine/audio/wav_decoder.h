#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioClip;

// Outcome of decoding: a clip, or one sentence saying what is wrong and where.
struct ClipLoadResult {
  std::shared_ptr<AudioClip> clip;
  std::string error;
  explicit operator bool() const { return clip != nullptr; }
};

// Largest WAV file we accept. The game's longest music loop is a few megabytes; anything
// far beyond is a broken or hostile file, and we refuse it before allocating for it.
inline constexpr std::uintmax_t kMaxWavFileBytes = 256u * 1024u * 1024u;

// Decodes a RIFF/WAVE image holding uncompressed PCM, 8 or 16 bit, mono or stereo.
// bytes: the whole file. name: used in the error text and as the clip's name.
// Strict: a truncated chunk, a header that contradicts itself, an unsupported format or an
// empty data chunk is an error; never a crash and no allocation beyond the input's size.
ClipLoadResult DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads and decodes a WAV file (at most kMaxWavFileBytes). name as for DecodeWav.
ClipLoadResult LoadWavFile(const std::filesystem::path& file, const std::string& name);

}  // namespace engine
