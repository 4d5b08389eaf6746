#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/render_texture_desc.h"

namespace engine {

// A picture for the interface: either pixels in memory (a loaded sprite
// sheet) or a picture the renderer draws into (the mini map's camera view),
// which the renderer names by `renderTarget` and keeps on its own side.
struct Texture {
  std::string name;
  int width = 0, height = 0;
  // RGBA, 8 bits per channel, top row first (as image files store them).
  std::vector<std::uint8_t> pixels;
  // Bumped by whoever changes `pixels`, so the renderer re-uploads them.
  std::uint32_t version = 0;
  // Non-zero: a renderer-owned picture; `pixels` stays empty.
  std::uint32_t renderTarget = 0;
  // A render texture asset: the device makes its picture (cleared) as soon as
  // something draws into it or shows it, in `format`.
  bool renderTexture = false;
  RenderTextureFormat format = RenderTextureFormat::RGBA8;
};

}  // namespace engine
