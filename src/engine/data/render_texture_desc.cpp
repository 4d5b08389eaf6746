/*
 * Turns a render texture's JSON file into a RenderTextureDesc. The file is parsed first, then the
 * field table registered here fills the record, and last the two sides are checked against the
 * size limit. A DataError thrown on the way is caught and returned as the Result's error.
 */
#include "engine/data/render_texture_desc.h"

#include <string>

#include "engine/core/file_read.h"
#include "engine/data/json_text.h"
#include "engine/data/load_context.h"
#include "engine/data/register.h"

namespace engine {

ENGINE_REGISTER_ENUM(RenderTextureFormat, {{"RGBA8", RenderTextureFormat::RGBA8},
                                           {"RGBA16F", RenderTextureFormat::RGBA16F}});

ENGINE_REGISTER_RECORD(RenderTextureDesc, "RenderTexture") {
  t.Field("width", &RenderTextureDesc::width)
      .Field("height", &RenderTextureDesc::height)
      .Field("format", &RenderTextureDesc::format);
}

bool IsRenderTextureFile(const std::filesystem::path& file) {
  return file.extension() == ".json";
}

Result<RenderTextureDesc> ReadRenderTextureDesc(const std::filesystem::path& file) {
  Result<Json> doc = ReadJsonFile(file, kMaxDataFileBytes, file.string());
  if (!doc) return doc.error();
  RenderTextureDesc desc;
  LoadContext ctx;
  ctx.file = file.string();
  try {
    FieldCodec<RenderTextureDesc>::Read(*doc, desc, ctx);
    // Width is checked before height, so a file with both out of range reports the width: 5000
    // gives "5000 pixels is outside 1..4096".
    for (auto [side, name] : {std::pair{desc.width, "width"}, std::pair{desc.height, "height"}}) {
      if (side < 1 || side > kMaxRenderTextureSide) {
        ctx.field = name;
        ctx.Fail(std::to_string(side) + " pixels is outside 1.." +
                 std::to_string(kMaxRenderTextureSide));
      }
    }
  } catch (const DataError& e) {
    return e.error;
  }
  return desc;
}

}  // namespace engine
