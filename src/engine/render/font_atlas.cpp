#include "engine/render/font_atlas.h"

#include <imgui.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/ui/texture.h"

namespace engine {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";
constexpr float kBaseSize = 32;

const char* const kFaceFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                  "DejaVuSans-BoldOblique.ttf"};

// What the game's three languages and its texts use.
const ImWchar kRanges[] = {
    0x0020, 0x00FF,  // Basic Latin and Latin-1 (Spanish accents, ¡ ¿ ñ)
    0x0100, 0x017F,  // Latin Extended-A
    0x0400, 0x04FF,  // Cyrillic
    0x2010, 0x2027,  // dashes, quotes, bullets, ellipsis
    0x20AC, 0x20AC,  // euro
    0x2116, 0x2116,  // numero sign
    0x25A0, 0x25CF,  // geometric shapes: the colour code's digit shapes (square, triangle, disc)
    0,
};

}  // namespace

FontAtlas::~FontAtlas() = default;

const FontAtlas& FontAtlas::Shared() {
  static const std::unique_ptr<FontAtlas> atlas = Build(kFontFolder, kBaseSize);
  return *atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::Build(const std::string& folder, float baseSize) {
  std::unique_ptr<FontAtlas> out(new FontAtlas());
  out->baseSize_ = baseSize;

  ImFontAtlas atlas;
  atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
  // Room around each glyph so that smaller mip levels do not bleed neighbours in.
  atlas.TexGlyphPadding = 2;
  ImFont* fonts[static_cast<int>(FontFace::Count)] = {};
  for (int f = 0; f < static_cast<int>(FontFace::Count); ++f) {
    std::filesystem::path file = std::filesystem::path(folder) / kFaceFiles[f];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      Debug::Log("Font not found: " + file.string());
      continue;
    }
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    fonts[f] = atlas.AddFontFromFileTTF(file.string().c_str(), baseSize, &config, kRanges);
  }
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  bool any = false;
  for (ImFont* f : fonts) any = any || f;
  if (!any) atlas.AddFontDefault();  // keeps the texture and its white pixel valid
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);

  auto texture = std::make_shared<Texture>();
  texture->name = "DejaVu Sans atlas";
  texture->width = width;
  texture->height = height;
  texture->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  texture->version = 1;
  out->texture_ = std::move(texture);

  // The atlas's v runs down from its first row; ours runs up from the bottom.
  auto uvRect = [](float u0, float v0, float u1, float v1) {
    return Rect::MinMax({u0, 1 - v1}, {u1, 1 - v0});
  };
  ImVec2 white = atlas.TexUvWhitePixel;
  out->whiteUv_ = uvRect(white.x, white.y, white.x, white.y);

  for (int f = 0; f < static_cast<int>(FontFace::Count); ++f) {
    ImFont* font = fonts[f];
    if (!font) continue;
    if (out->ascent_ == 0) {
      out->ascent_ = font->Ascent;
      out->descent_ = -font->Descent;
    }
    for (const ImFontGlyph& g : font->Glyphs) {
      Glyph glyph;
      glyph.advance = g.AdvanceX;
      // The atlas measures from the top of the line, y down.
      glyph.x0 = g.X0;
      glyph.x1 = g.X1;
      glyph.y0 = font->Ascent - g.Y1;
      glyph.y1 = font->Ascent - g.Y0;
      glyph.uv = uvRect(g.U0, g.V0, g.U1, g.V1);
      glyph.visible = g.Visible != 0;
      out->glyphs_[f][static_cast<char32_t>(g.Codepoint)] = glyph;
    }
  }
  if (out->ascent_ == 0) {
    out->ascent_ = baseSize * 0.8f;
    out->descent_ = baseSize * 0.2f;
  }
  return out;
}

bool FontAtlas::Covers(FontFace face, char32_t c) const {
  const auto& table = glyphs_[static_cast<int>(face)];
  return table.find(c) != table.end();
}

const Glyph* FontAtlas::Find(FontFace face, char32_t c) const {
  const auto& table = glyphs_[static_cast<int>(face)];
  if (auto it = table.find(c); it != table.end()) return &it->second;
  if (auto it = table.find(U'?'); it != table.end()) return &it->second;
  return nullptr;
}

}  // namespace engine
