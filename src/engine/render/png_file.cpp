/*
 * Encodes pixels with stb_image_write into a temporary file, then renames it into place, removing
 * the temporary on failure.
 */
#include "engine/render/png_file.h"

// Kept private to this file so another area may use stb_image_write too.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

Result<void> WritePng(const std::filesystem::path& file, int width, int height,
                      const std::vector<std::uint8_t>& rgba) {
  // Widening before multiplying keeps large sizes from overflowing int. A 2 x 2 picture needs 16
  // bytes; extra bytes are ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
    return MakeError("no picture to write", file.string());
  std::filesystem::path partial = file;
  // Appending keeps it in the target's own directory, so the rename stays within one filesystem.
  partial += ".partial";
  if (!stbi_write_png(partial.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    return MakeError("cannot write " + file.string());
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    // Taken before the cleanup, which overwrites ec.
    std::string why = ec.message();
    std::filesystem::remove(partial, ec);
    return MakeError("cannot write " + file.string() + ": " + why);
  }
  return {};
}

}  // namespace engine
