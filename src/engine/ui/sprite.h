#pragma once

#include <filesystem>
#include <memory>
#include <string>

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

// Loads a PNG file as a sprite covering the whole picture, named after the
// file's stem. On failure returns none and sets `error` to one line naming the
// file and what is wrong with it (missing, unreadable, not an image, too big).
std::shared_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& file, std::string& error);

// The same from bytes already in memory; `name` is used in the error.
std::shared_ptr<Sprite> DecodeSprite(const void* bytes, size_t size, const std::string& name,
                                     std::string& error);

// Scene fields of sprites and textures take a PNG's path under the data
// folder ("sprites/joystick_knob.png").
template <>
struct AssetLoader<Sprite> {
  static std::shared_ptr<Sprite> Load(const std::filesystem::path& file, std::string& error) {
    return LoadSpriteFile(file, error);
  }
};
template <>
struct AssetLoader<Texture> {
  static std::shared_ptr<Texture> Load(const std::filesystem::path& file, std::string& error) {
    auto sprite = LoadSpriteFile(file, error);
    return sprite ? sprite->texture : nullptr;
  }
};

}  // namespace engine
