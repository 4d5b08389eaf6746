/*
 * Turns the bytes of a WAV file into an AudioClip of 16-bit samples, or into an error that names
 * the clip. LoadWavFile reads the file and passes it to DecodeWav, which walks the chunks once,
 * lets ParseFormat check the fmt chunk and remembers where the data chunk lies. Samples are
 * allocated and converted after all checks have passed. A chunk's end is compared with the RIFF
 * end before its body is read.
 */
#include "engine/audio/wav_decoder.h"

#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/file_read.h"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Sample rates outside this range are not sound a player can hear from a game; a value
// out of it means the header is garbage.
constexpr std::uint32_t kMinRate = 1000;
constexpr std::uint32_t kMaxRate = 192000;

// Builds the value low byte first, whatever the host's byte order or the pointer's alignment:
// bytes 44 AC give 0xAC44, or 44100. The caller must know that two bytes are there.
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// The array type takes four-character literals plus their terminator, so a tag of another length
// does not compile.
bool Tag(const std::uint8_t* p, const char (&tag)[5]) {
  return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

struct Format {
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
  std::uint16_t blockAlign = 0;
};

Error Fail(const std::string& name, const std::string& what) {
  return MakeError(what, "audio clip '" + name + "'");
}

// Parses a "fmt " chunk body; returns an error text or nothing.
std::optional<std::string> ParseFormat(const std::uint8_t* p, std::uint32_t size, Format& out) {
  if (size < 16) return "fmt chunk is shorter than 16 bytes";
  std::uint16_t tag = U16(p);
  out.channels = U16(p + 2);
  out.rate = U32(p + 4);
  std::uint32_t byteRate = U32(p + 8);
  out.blockAlign = U16(p + 12);
  out.bits = U16(p + 14);
  if (tag == kFormatExtensible) {
    // WAVE_FORMAT_EXTENSIBLE is plain PCM when its sub-format GUID starts with 1.
    if (size < 40) return "extensible fmt chunk is shorter than 40 bytes";
    // The extension starts at byte 18, so its 22 bytes end at the 40 required above and cover the
    // sub-format read at 24.
    if (U16(p + 16) < 22) return "extensible fmt chunk has a short extension";
    if (U16(p + 24) != kFormatPcm) return "extensible format is not PCM";
  } else if (tag != kFormatPcm) {
    return "format " + std::to_string(tag) + " is not uncompressed PCM";
  }
  if (out.channels != 1 && out.channels != 2)
    return std::to_string(out.channels) + " channels (only mono and stereo are supported)";
  if (out.bits != 8 && out.bits != 16)
    return std::to_string(out.bits) + " bits per sample (only 8 and 16 are supported)";
  if (out.rate < kMinRate || out.rate > kMaxRate)
    return "sample rate " + std::to_string(out.rate) + " is out of range";
  // 16-bit stereo needs 2 * (16 / 8) = 4. Passing this also keeps blockAlign between 1 and 4, so
  // DecodeWav can divide by it.
  if (out.blockAlign != out.channels * (out.bits / 8)) return "block align contradicts the format";
  // The product fits in 32 bits, as the checks above cap it at 192000 * 4 = 768000.
  if (byteRate != out.rate * out.blockAlign) return "byte rate contradicts the format";
  return std::nullopt;
}

}  // namespace

ClipResult DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name) {
  const std::size_t n = bytes.size();
  const std::uint8_t* b = bytes.data();
  if (n < 12 || !Tag(b, "RIFF") || !Tag(b + 8, "WAVE")) return Fail(name, "not a RIFF/WAVE file");
  // The RIFF size counts everything after its own field; a larger one means a cut-off file.
  std::uint64_t riffEnd = static_cast<std::uint64_t>(U32(b + 4)) + 8;
  // A RIFF size smaller than the file is accepted, and the bytes after its end are not looked at.
  if (riffEnd > n) return Fail(name, "file is truncated (RIFF size exceeds the file)");

  std::optional<Format> format;
  const std::uint8_t* data = nullptr;
  std::uint32_t dataSize = 0;
  std::uint64_t pos = 12;
  // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored.
  while (pos + 8 <= riffEnd) {
    const std::uint8_t* chunk = b + pos;
    std::uint32_t size = U32(chunk + 4);
    // Summed in 64 bits, so a size near 4 GiB cannot wrap round and pass the check below.
    std::uint64_t bodyEnd = pos + 8 + size;
    if (bodyEnd > riffEnd) return Fail(name, "chunk runs past the end of the file");
    if (Tag(chunk, "fmt ")) {
      if (format) return Fail(name, "more than one fmt chunk");
      Format f;
      if (auto err = ParseFormat(chunk + 8, size, f)) return Fail(name, *err);
      format = f;
    } else if (Tag(chunk, "data")) {
      if (!format) return Fail(name, "data chunk comes before the fmt chunk");
      if (data) return Fail(name, "more than one data chunk");
      data = chunk + 8;
      dataSize = size;
    }
    // A 5-byte body at 44 ends at 49, so the next chunk starts at 50. Chunks with other tags are
    // skipped by this step alone. A missing pad byte at the very end does no harm, as the loop
    // just stops.
    pos = bodyEnd + (size & 1u);  // chunks are padded to an even length
  }
  if (!format) return Fail(name, "no fmt chunk");
  if (!data) return Fail(name, "no data chunk");
  if (dataSize == 0) return Fail(name, "data chunk holds no samples");
  if (dataSize % format->blockAlign != 0)
    return Fail(name, "data size is not a whole number of sample frames");

  // Counts single samples, not frames: 8 bytes of 16-bit stereo make 4 samples in 2 frames.
  std::vector<std::int16_t> samples(dataSize / (format->bits / 8));
  // Both branches fill the full 16-bit scale; 8-bit values 0, 128 and 255 become -32768, 0 and
  // 32512.
  if (format->bits == 16) {
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::int16_t>(U16(data + 2 * i));
  } else {
    // 8-bit WAV is unsigned with 128 as silence.
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
  }
  return std::make_shared<AudioClip>(name, format->channels, static_cast<int>(format->rate),
                                     std::move(samples));
}

ClipResult LoadWavFile(const std::filesystem::path& file, const std::string& name) {
  // A folder, a missing or unreadable file, or a huge one: the usual one error.
  Result<std::string> bytes = ReadDataFile(file, kMaxWavFileBytes, "audio clip '" + name + "'");
  if (!bytes) return bytes.error();
  // The span points into bytes, which lives until DecodeWav has returned with its own samples.
  return DecodeWav({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, name);
}

}  // namespace engine
