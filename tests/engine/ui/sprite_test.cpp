/*
 * Checks how image files and raw bytes become sprites, which errors refused input gives, and how a
 * sprite's rectangle maps to texture fractions. The fixture writes small PNGs with a known pixel
 * pattern, or arbitrary bytes, into a temporary folder, and the tests hand those paths to
 * LoadSpriteFile. The last test instead walks the sprite folder in the source tree.
 */
#include <gtest/gtest.h>

#include "engine/render/png_file.h"
#include "engine/ui/sprite.h"
#include "support/test_paths.h"

namespace engine {
namespace {

struct SpriteFiles : testing::Test {
  std::filesystem::path dir = testing_support::FreshTempDir("sprites");

  std::filesystem::path WritePng(const std::string& name, int w, int h) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i) {  // red rising along the row, the top row green
      // Red is ten times the column, so it fits a byte only up to column 25; wider pictures wrap
      // round.
      px[i * 4 + 0] = static_cast<unsigned char>(i % w * 10);
      px[i * 4 + 1] = i < w ? 255 : 0;
      px[i * 4 + 2] = 7;
      px[i * 4 + 3] = 200;
    }
    auto path = dir / name;
    // The qualifier is needed: inside the fixture, plain WritePng would find this method and not
    // the engine's function.
    auto written = engine::WritePng(path, w, h, px);
    EXPECT_TRUE(written) << written.error().Text();
    return path;
  }
  std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes) {
    auto path = dir / name;
    testing_support::WriteFile(path, bytes);
    return path;
  }
};

TEST_F(SpriteFiles, APngBecomesASpriteOverTheWholePicture) {
  auto loaded = LoadSpriteFile(WritePng("joystick_knob.png", 5, 3));
  ASSERT_TRUE(loaded) << loaded.error().Text();
  const std::shared_ptr<Sprite>& s = *loaded;
  EXPECT_EQ(s->name, "joystick_knob");
  EXPECT_EQ(s->size(), (Vector2{5, 3}));
  EXPECT_EQ(s->uvRect(), (Rect{0, 0, 1, 1}));
  ASSERT_EQ(s->texture->pixels.size(), 5u * 3u * 4u);
  // Top row first, four channels as written.
  EXPECT_EQ(s->texture->pixels[1], 255);
  // The fifth pixel of the top row is column 4, so its red is 4 * 10 = 40; the next pixel starts
  // the second row, where green drops to 0.
  EXPECT_EQ(s->texture->pixels[4 * 4], 40);
  EXPECT_EQ(s->texture->pixels[5 * 4 + 1], 0);
  EXPECT_EQ(s->texture->pixels[3], 200);
}

TEST_F(SpriteFiles, MissingOrBrokenImagesAreOneClearError) {
  // A valid file is read back so that half of it can serve as the truncated case: its start is
  // still a PNG, which is why its error differs from the one for plain text.
  std::string png = testing_support::ReadFile(WritePng("good.png", 8, 8));
  struct Case {
    std::filesystem::path file;
    std::string expected;
  } cases[] = {
      {dir / "absent.png", "cannot be read"},
      {WriteBytes("empty.png", ""), "not a PNG image"},
      {WriteBytes("text.png", "this is not a picture"), "not a PNG image"},
      {WriteBytes("cut.png", png.substr(0, png.size() / 2)), "broken PNG image"},
      {dir, "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    auto loaded = LoadSpriteFile(c.file);
    ASSERT_FALSE(loaded);
    std::string error = loaded.error().Text();
    EXPECT_NE(error.find("Sprite \"" + c.file.string() + "\": " + c.expected), std::string::npos)
        << error;
    // The message must stay on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST_F(SpriteFiles, AnOversizedPictureIsRefusedBeforeDecoding) {
  // A PNG header claiming 100000 x 10 pixels, with nothing behind it.
  const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,
                                  13,   'I', 'H', 'D', 'R',  0,    1,    0x86, 0xa0, 0, 0,
                                  0,    10,  8,   6,   0,    0,    0,    0,    0,    0, 0};
  // The width alone is over the limit; the height of 10 is well within it.
  auto decoded = DecodeSprite(header, sizeof header, "huge");
  ASSERT_FALSE(decoded);
  EXPECT_NE(decoded.error().Text().find("larger than 8192"), std::string::npos)
      << decoded.error().Text();
}

TEST(Sprite, ASpriteOfPartOfATextureMapsToItsFractions) {
  auto tex = std::make_shared<Texture>();
  tex->width = 256;
  tex->height = 128;
  auto s = Sprite::Create(tex, {64, 32, 64, 32});
  // 64/256 and 32/128 both give 0.25. A vertical flip would put y at 0.5 instead.
  EXPECT_EQ(s->uvRect(), (Rect{0.25f, 0.25f, 0.25f, 0.25f}));
  EXPECT_EQ(s->size(), (Vector2{64, 32}));
}

// Every picture shipped in data/sprites loads: a broken file is caught here,
// not when a scene that uses it is opened.
TEST(Sprite, EveryShippedSpriteLoads) {
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(HUSHTOWN_SOURCE_DIR "/data/sprites")) {
    if (entry.path().extension() != ".png") continue;
    auto s = LoadSpriteFile(entry.path());
    EXPECT_TRUE(s) << s.error().Text();
    // EXPECT_TRUE lets the loop go on after a failure, so a sprite that did not load must not be
    // dereferenced.
    if (s) {
      EXPECT_GT((*s)->size().x, 0);
    }
    ++count;
  }
  // Without this, a folder with no PNG files would pass unnoticed.
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace engine
