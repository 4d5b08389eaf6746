#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/core/result.h"

namespace engine {

// How a render texture keeps its pixels on the GPU.
enum class RenderTextureFormat : std::uint8_t {
  RGBA8,    // 8 bits a channel: the usual camera picture
  RGBA16F,  // half floats a channel: keeps light brighter than white
};

// A render texture as an author writes it: a small JSON file under the data
// folder ("render_textures/mini_map.json") that a camera names as its target
// and a raw image as its picture. Both get the same picture because an asset
// path is loaded once.
struct RenderTextureDesc {
  int width = 256, height = 256;  // pixels
  RenderTextureFormat format = RenderTextureFormat::RGBA8;
};

// A side larger than this would ask the GPU for more memory than any map or
// monitor needs; data asking for it is a mistake.
inline constexpr int kMaxRenderTextureSide = 4096;

// Texture fields read a ".json" path as a render texture, a ".png" one as an image.
bool IsRenderTextureFile(const std::filesystem::path& file);

// Reads and checks the file; the error names the file and the field at fault.
Result<RenderTextureDesc> ReadRenderTextureDesc(const std::filesystem::path& file);

}  // namespace engine
