/*
 * Turns PNG files or bytes into sprites that own a share of their decoded texture. LoadSpriteFile
 * reads the file and hands its bytes to DecodeSprite, which checks the dimensions, decodes the
 * pixels and wraps the texture through Sprite::Create. Read and decode failures come back as an
 * error in the result, naming the sprite concerned.
 */
#include "engine/ui/sprite.h"

#include <cstdint>
#include <vector>

#include "engine/core/file_read.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
// Kept private to this file so another area may use stb_image too.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

Rect Sprite::uvRect() const {
  // Without a usable texture size the whole unit square is returned, which also avoids dividing by
  // zero. Otherwise a 64x32 rect at (32, 0) in a 128x64 texture gives {0.25, 0, 0.5, 0.5}.
  if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       std::string name) {
  auto s = std::make_shared<Sprite>();
  // The fallback name must be read before the next line moves the texture away.
  s->name = name.empty() && texture ? texture->name : std::move(name);
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  return s;
}

namespace {

Error Fail(const std::string& name, std::string what) {
  return MakeError(std::move(what), "Sprite \"" + name + "\"");
}

}  // namespace

SpriteResult DecodeSprite(const void* bytes, size_t size, const std::string& name) {
  // stb_image takes the length as an int, so this limit keeps the cast below exact.
  if (size == 0 || size > static_cast<size_t>(INT32_MAX))
    return Fail(name, "not a PNG image (the file is empty or too large)");
  auto* data = static_cast<const stbi_uc*>(bytes);
  int len = static_cast<int>(size);
  int w = 0, h = 0, channels = 0;
  // Reads only the picture's header, so an oversized one is refused before memory for its pixels
  // is allocated.
  if (!stbi_info_from_memory(data, len, &w, &h, &channels))
    return Fail(name, std::string("not a PNG image (") + stbi_failure_reason() + ")");
  if (w <= 0 || h <= 0 || w > kMaxSpriteSide || h > kMaxSpriteSide) {
    return Fail(name, "picture of " + std::to_string(w) + "x" + std::to_string(h) +
                          " pixels is larger than " + std::to_string(kMaxSpriteSide) +
                          " on a side");
  }
  // The final 4 asks for RGBA whatever the file holds, and the copy below relies on four bytes per
  // pixel; channels still reports the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) return Fail(name, std::string("broken PNG image (") + stbi_failure_reason() + ")");
  auto tex = std::make_shared<Texture>();
  tex->name = name;
  tex->width = w;
  tex->height = h;
  // The texture takes its own copy, so stb_image's buffer can be freed below. Rows keep the
  // decoder's order, top row first.
  tex->pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  tex->version = 1;
  stbi_image_free(pixels);
  return Sprite::Create(std::move(tex), {0, 0, static_cast<float>(w), static_cast<float>(h)},
                        {0.5f, 0.5f}, name);
}

SpriteResult LoadSpriteFile(const std::filesystem::path& file) {
  std::string name = file.stem().string();
  // A folder, a missing or unreadable file, or a huge one: the usual one error.
  Result<std::string> data =
      ReadDataFile(file, kMaxSpriteFileBytes, "Sprite \"" + file.string() + "\"");
  if (!data) return data.error();
  // The full path goes in as the name so that errors show it. On success the stem replaces it on
  // both sprite and texture: "sprites/knob.png" ends up as "knob".
  SpriteResult sprite = DecodeSprite(data->data(), data->size(), file.string());
  if (sprite) {
    (*sprite)->name = name;
    (*sprite)->texture->name = name;
  }
  return sprite;
}

}  // namespace engine
