#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/data/assets.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect.h"
#include "engine/ui/texture.h"

namespace engine {

// A picture for images: a rectangle of a texture. A sprite loaded from its own
// file covers the whole texture.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  // The sprite's pixels within the texture, origin at the texture's lower left.
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};  // fraction of `rect`
  float pixelsPerUnit = 100;

  // Size in pixels.
  Vector2 size() const { return rect.size(); }
  // `rect` as fractions of the texture (0..1, origin lower left), for drawing.
  Rect uvRect() const;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, std::string name = {});
};

// The largest side, in pixels, that a sprite file may have. Anything bigger is
// refused rather than allocated: no interface picture needs more.
inline constexpr int kMaxSpriteSide = 8192;
// The largest sprite file read; a PNG of the largest side is far smaller.
inline constexpr std::size_t kMaxSpriteFileBytes = 256u << 20;

// A decoded sprite, or what is wrong with it, placed at "Sprite \"<file>\"".
using SpriteResult = Result<std::shared_ptr<Sprite>>;

// Loads a PNG file as a sprite covering the whole picture, named after the
// file's stem. The error names the file and what is wrong with it (missing,
// unreadable, not an image, too big).
SpriteResult LoadSpriteFile(const std::filesystem::path& file);

// The same from bytes already in memory; `name` is used in the error.
SpriteResult DecodeSprite(const void* bytes, size_t size, const std::string& name);

// Scene fields of sprites and textures take a PNG's path under the data
// folder ("sprites/joystick_knob.png").
template <>
struct AssetLoader<Sprite> {
  static SpriteResult Load(const std::filesystem::path& file) { return LoadSpriteFile(file); }
};
// A ".json" path names a render texture (render_texture_desc.h): a picture
// that a camera draws into and raw images show.
template <>
struct AssetLoader<Texture> {
  static Result<std::shared_ptr<Texture>> Load(const std::filesystem::path& file) {
    if (IsRenderTextureFile(file)) {
      Result<RenderTextureDesc> desc = ReadRenderTextureDesc(file);
      if (!desc) return desc.error();
      auto texture = std::make_shared<Texture>();
      texture->name = file.stem().string();
      texture->width = desc->width;
      texture->height = desc->height;
      texture->format = desc->format;
      texture->renderTexture = true;
      return texture;
    }
    SpriteResult sprite = LoadSpriteFile(file);
    if (!sprite) return sprite.error();
    return (*sprite)->texture;
  }
};

}  // namespace engine
