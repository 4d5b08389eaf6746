#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace audio_test {

// A mono clip of silence lasting `seconds`, for tests that care about timing
// and voices rather than what is heard.
inline std::shared_ptr<engine::AudioClip> SilentClip(float seconds, int rate = 1000) {
  return std::make_shared<engine::AudioClip>(
      "clip", 1, rate, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate), 0));
}

// Builds WAV file images byte by byte, so tests can write good files and break them on purpose.
struct WavShape {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  std::uint32_t frames = 8000;
};

inline void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

// The fmt chunk body (16 bytes) for shape.
inline std::vector<std::uint8_t> FmtBody(const WavShape& s) {
  std::vector<std::uint8_t> b;
  std::uint16_t align = static_cast<std::uint16_t>(s.channels * (s.bits / 8));
  Put16(b, s.format);
  Put16(b, s.channels);
  Put32(b, s.rate);
  Put32(b, s.rate * align);
  Put16(b, align);
  Put16(b, s.bits);
  return b;
}

inline void PutChunk(std::vector<std::uint8_t>& b, const char* tag,
                     const std::vector<std::uint8_t>& body) {
  PutTag(b, tag);
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
}

// A RIFF/WAVE image made of the given chunk bytes, with a correct RIFF size.
inline std::vector<std::uint8_t> Riff(const std::vector<std::uint8_t>& chunks) {
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, static_cast<std::uint32_t>(chunks.size() + 4));
  PutTag(b, "WAVE");
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

// Sample bytes for shape: a ramp, so decoded values can be checked.
inline std::vector<std::uint8_t> DataBody(const WavShape& s) {
  std::vector<std::uint8_t> b;
  std::uint32_t count = s.frames * s.channels;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (s.bits == 8)
      b.push_back(static_cast<std::uint8_t>(i));
    else
      Put16(b, (i * 37) & 0xFFFF);
  }
  return b;
}

inline std::vector<std::uint8_t> MakeWav(const WavShape& s) {
  std::vector<std::uint8_t> chunks;
  PutChunk(chunks, "fmt ", FmtBody(s));
  PutChunk(chunks, "data", DataBody(s));
  return Riff(chunks);
}

}  // namespace audio_test
