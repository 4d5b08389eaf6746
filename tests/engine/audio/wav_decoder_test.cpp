/*
 * Feeds DecodeWav byte arrays built by the fixture helpers, then loads a real file through the
 * clip cache. A WavShape lists format, channels, rate, bits and frames, from which the helpers
 * make fmt and data chunks; Riff wraps a chunk list into a file image. Good input must yield a
 * clip with 16-bit samples, and bad input an error that names the clip and the cause.
 */
#include "engine/audio/wav_decoder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_cache.h"
#include "support/test_paths.h"
#include "wav_fixture.h"

using namespace audio_test;
using engine::DecodeWav;

TEST(WavDecoder, ClipLengthFollowsFramesAndRate) {
  struct Case {
    WavShape shape;
    float length;
  };
  // Length is frames divided by rate, whatever the channel count or sample width: 11025 stereo
  // frames at 22050 Hz last 0.5 s.
  const Case cases[] = {
      {{1, 1, 8000, 16, 8000}, 1.0f},       {{1, 2, 22050, 16, 11025}, 0.5f},
      {{1, 1, 44100, 8, 441}, 0.01f},       {{1, 2, 11025, 8, 33075}, 3.0f},
      {{1, 1, 48000, 16, 1}, 1 / 48000.0f},
  };
  for (const Case& c : cases) {
    auto result = DecodeWav(MakeWav(c.shape), "case");
    ASSERT_TRUE(result) << result.error().Text();
    EXPECT_FLOAT_EQ((*result)->length(), c.length) << c.shape.rate << " Hz " << c.shape.bits;
    EXPECT_EQ((*result)->samples(), static_cast<int>(c.shape.frames));
    EXPECT_EQ((*result)->channels(), c.shape.channels);
    EXPECT_EQ((*result)->frequency(), static_cast<int>(c.shape.rate));
    // The data counts samples and not frames, so those 11025 stereo frames hold 22050 entries.
    EXPECT_EQ((*result)->data().size(),
              static_cast<std::size_t>(c.shape.frames * c.shape.channels));
  }
}

TEST(WavDecoder, EightBitIsUnsignedAroundSilenceAndSixteenBitIsSigned) {
  auto eight = DecodeWav(MakeWav({1, 1, 8000, 8, 256}), "eight");
  ASSERT_TRUE(eight) << eight.error().Text();
  // Eight-bit samples are widened as (byte - 128) * 256: byte 0 becomes -32768, 128 becomes 0 and
  // 255 becomes 32512.
  EXPECT_EQ((*eight)->data()[0], -32768);
  EXPECT_EQ((*eight)->data()[128], 0);
  EXPECT_EQ((*eight)->data()[255], 127 * 256);

  auto sixteen = DecodeWav(MakeWav({1, 2, 8000, 16, 1000}), "sixteen");
  ASSERT_TRUE(sixteen) << sixteen.error().Text();
  // The fixture's 16-bit samples rise by 37 per element, so element 1 is the right channel of the
  // first frame.
  EXPECT_EQ((*sixteen)->data()[1], 37);
  // 37 * 1000 = 0x9088: a sample above 0x7FFF reads as negative.
  EXPECT_EQ((*sixteen)->data()[1000], static_cast<std::int16_t>(0x9088));
}

TEST(WavDecoder, SkipsUnknownAndOddSizedChunksAndAcceptsExtensiblePcm) {
  WavShape shape{1, 1, 8000, 16, 100};
  std::vector<std::uint8_t> chunks;
  PutChunk(chunks, "LIST", {1, 2, 3});  // odd size: one pad byte follows
  PutChunk(chunks, "fmt ", FmtBody(shape));
  PutChunk(chunks, "data", DataBody(shape));
  auto withJunk = DecodeWav(Riff(chunks), "junk");
  ASSERT_TRUE(withJunk) << withJunk.error().Text();
  EXPECT_EQ((*withJunk)->samples(), 100);

  // 0xFFFE is the extensible format tag: the real format is then read from the start of the
  // sub-format GUID and not from this field.
  shape.format = 0xFFFE;
  std::vector<std::uint8_t> fmt = FmtBody(shape);
  // The 22 bytes counted here are 2 for valid bits, 4 for the channel mask and 16 for the GUID, of
  // which the loop below fills the last 14.
  Put16(fmt, 22);  // extension size
  Put16(fmt, 16);  // valid bits
  Put32(fmt, 4);   // channel mask
  Put16(fmt, 1);   // sub-format PCM, then the rest of the GUID
  for (int i = 0; i < 14; ++i) fmt.push_back(0);
  chunks.clear();
  PutChunk(chunks, "fmt ", fmt);
  PutChunk(chunks, "data", DataBody(shape));
  auto extensible = DecodeWav(Riff(chunks), "ext");
  ASSERT_TRUE(extensible) << extensible.error().Text();
  EXPECT_EQ((*extensible)->samples(), 100);
}

TEST(WavDecoder, BrokenFilesGiveOneClearError) {
  WavShape good{1, 1, 8000, 16, 100};
  // Only the fmt body varies; the data chunk stays that of the good file, so the header alone must
  // cause the refusal.
  auto withFmt = [&](WavShape s) {
    std::vector<std::uint8_t> chunks;
    PutChunk(chunks, "fmt ", FmtBody(s));
    PutChunk(chunks, "data", DataBody(good));
    return Riff(chunks);
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* expect;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "not a RIFF/WAVE"});
  cases.push_back(
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"});
  {
    auto b = MakeWav(good);
    // The headers still claim the full length, while 10 of the 200 sample bytes are gone.
    b.resize(b.size() - 10);
    cases.push_back({"cut off", b, "truncated"});
  }
  {
    // A data chunk claiming 4 GiB must be refused before anything is allocated for it.
    std::vector<std::uint8_t> chunks;
    PutChunk(chunks, "fmt ", FmtBody(good));
    PutTag(chunks, "data");
    // The size field stands alone, with no bytes behind it.
    Put32(chunks, 0xFFFFFFF0u);
    cases.push_back({"huge data", Riff(chunks), "past the end"});
  }
  cases.push_back({"float samples", withFmt({3, 1, 8000, 16, 100}), "not uncompressed PCM"});
  cases.push_back({"adpcm", withFmt({2, 1, 8000, 16, 100}), "not uncompressed PCM"});
  cases.push_back({"no channels", withFmt({1, 0, 8000, 16, 100}), "channels"});
  cases.push_back({"six channels", withFmt({1, 6, 8000, 16, 100}), "channels"});
  cases.push_back({"24 bit", withFmt({1, 1, 8000, 24, 100}), "bits per sample"});
  cases.push_back({"rate zero", withFmt({1, 1, 0, 16, 100}), "sample rate"});
  {
    auto fmt = FmtBody(good);
    // Offset 12 is the low byte of the block align, which for 16-bit mono should be 2.
    fmt[12] = 4;  // block align of a stereo file in a mono header
    std::vector<std::uint8_t> chunks;
    PutChunk(chunks, "fmt ", fmt);
    PutChunk(chunks, "data", DataBody(good));
    cases.push_back({"block align", Riff(chunks), "block align"});
  }
  {
    auto fmt = FmtBody(good);
    // Offset 8 is the low byte of the byte rate. The right value is 8000 * 2 = 16000, or 0x3E80;
    // this turns it into 0x3E01.
    fmt[8] = 1;
    std::vector<std::uint8_t> chunks;
    PutChunk(chunks, "fmt ", fmt);
    PutChunk(chunks, "data", DataBody(good));
    cases.push_back({"byte rate", Riff(chunks), "byte rate"});
  }
  {
    std::vector<std::uint8_t> chunks;
    // The body is 10 bytes, too short for the 16 that a PCM fmt chunk needs.
    PutChunk(chunks, "fmt ", std::vector<std::uint8_t>(10, 0));
    cases.push_back({"short fmt", Riff(chunks), "shorter than 16"});
  }
  {
    std::vector<std::uint8_t> chunks;
    // Samples cannot be interpreted until the format is known, so the order of these two chunks
    // matters.
    PutChunk(chunks, "data", DataBody(good));
    PutChunk(chunks, "fmt ", FmtBody(good));
    cases.push_back({"data first", Riff(chunks), "before the fmt"});
  }
  {
    std::vector<std::uint8_t> chunks;
    PutChunk(chunks, "fmt ", FmtBody(good));
    cases.push_back({"no data", Riff(chunks), "no data chunk"});
  }
  {
    std::vector<std::uint8_t> chunks;
    // The data chunk is met first here too, so a missing fmt gives the same message as a late one.
    PutChunk(chunks, "data", DataBody(good));
    cases.push_back({"no fmt", Riff(chunks), "before the fmt"});
  }
  {
    std::vector<std::uint8_t> chunks;
    PutChunk(chunks, "fmt ", FmtBody(good));
    PutChunk(chunks, "data", {});
    cases.push_back({"empty data", Riff(chunks), "no samples"});
  }
  {
    std::vector<std::uint8_t> chunks;
    // A 16-bit stereo frame takes 4 bytes, so the 6 bytes below do not divide evenly.
    PutChunk(chunks, "fmt ", FmtBody({1, 2, 8000, 16, 100}));
    PutChunk(chunks, "data", {1, 2, 3, 4, 5, 6});  // one and a half stereo frames
    cases.push_back({"partial frame", Riff(chunks), "whole number"});
  }
  for (const Case& c : cases) {
    auto result = DecodeWav(c.bytes, "sounds/broken.wav");
    EXPECT_FALSE(result) << c.what;
    // The label passed to DecodeWav has to appear in the message, so that a log line leads to the
    // right file.
    EXPECT_NE(result.error().Text().find("sounds/broken.wav"), std::string::npos)
        << c.what << ": " << result.error().Text();
    EXPECT_NE(result.error().Text().find(c.expect), std::string::npos)
        << c.what << ": " << result.error().Text();
  }
}

TEST(WavDecoder, FileLoadsOnceAndIsShared) {
  auto dir = testing_support::FreshTempDir("audio-clip");
  auto bytes = MakeWav({1, 1, 8000, 16, 4000});
  {
    // The inner scope closes the stream, so the bytes are on disk before the first load.
    std::ofstream out(dir / "beep.wav", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  auto a = engine::LoadAudioClip(dir / "beep.wav", "sounds/beep.wav");
  // The extra "." spells the same file differently; the cache must still recognise it.
  auto b = engine::LoadAudioClip(dir / "." / "beep.wav", "sounds/beep.wav");
  ASSERT_TRUE(a) << a.error().Text();
  ASSERT_TRUE(b) << b.error().Text();
  // Compares addresses, not contents. The first result is still held during the second load, so
  // this does not show what happens once the last holder lets go.
  EXPECT_EQ(a->get(), b->get());
  EXPECT_FLOAT_EQ((*a)->length(), 0.5f);

  auto missing = engine::LoadAudioClip(dir / "none.wav", "sounds/none.wav");
  EXPECT_FALSE(missing);
  // The error carries the label given by the caller, not merely the path in the temporary
  // directory.
  EXPECT_NE(missing.error().Text().find("sounds/none.wav"), std::string::npos)
      << missing.error().Text();
}
