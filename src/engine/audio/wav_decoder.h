#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/core/result.h"

namespace engine {

class AudioClip;

// A decoded clip, or what is wrong with it, placed at "audio clip '<name>'".
using ClipResult = Result<std::shared_ptr<AudioClip>>;

// Largest WAV file we accept. The game's longest music loop is a few megabytes; anything
// far beyond is a broken or hostile file, and we refuse it before allocating for it.
inline constexpr std::uintmax_t kMaxWavFileBytes = 256u * 1024u * 1024u;

// Decodes a RIFF/WAVE image holding uncompressed PCM, 8 or 16 bit, mono or stereo.
// bytes: the whole file. name: used in the error text and as the clip's name.
// Strict: a truncated chunk, a header that contradicts itself, an unsupported format or an
// empty data chunk is an error; never a crash and no allocation beyond the input's size.
ClipResult DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads and decodes a WAV file (at most kMaxWavFileBytes). name as for DecodeWav.
ClipResult LoadWavFile(const std::filesystem::path& file, const std::string& name);

}  // namespace engine
