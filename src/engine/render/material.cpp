/*
 * Reads materials from JSON, either from a file of their own or from a field inside other data. A
 * field holding a path asks Assets for the material, while an object is parsed on the spot with
 * the same codec that the file loader uses.
 */
#include "engine/render/material.h"

#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"
#include "engine/data/assets.h"
#include "engine/data/json_text.h"
#include "engine/data/register.h"

namespace engine {

ENGINE_REGISTER_RECORD(Material, "Material") {
  t.Field("name", &Material::name)
      .Field("color", &Material::color)
      .Field("emission", &Material::emission);
}

const Material& DefaultMaterial() {
  static const Material m{"Default", {0.8f, 0.8f, 0.8f, 1}, Color::black()};
  return m;
}

Result<std::shared_ptr<Material>> AssetLoader<Material>::Load(const std::filesystem::path& file) {
  Result<Json> doc = ReadJsonFile(file, kMaxDataFileBytes, file.string());
  if (!doc) return doc.error();
  auto material = std::make_shared<Material>();
  // Set before the read, so "brick.json" starts out named "brick" and a "name" inside the file can
  // still replace it.
  material->name = file.stem().string();
  LoadContext ctx;
  ctx.file = file.string();
  try {
    FieldCodec<Material>::Read(*doc, *material, ctx);
  } catch (const DataError& e) {
    // The codec reports bad data by throwing; here that becomes an ordinary error Result.
    return e.error;
  }
  return material;
}

void FieldCodec<std::shared_ptr<Material>, void>::Read(const Json& j, std::shared_ptr<Material>& v,
                                                       LoadContext& ctx) {
  // Cleared first, so null means no material, whatever the field held before.
  v.reset();
  if (j.is_null()) return;
  if (j.is_object()) {
    auto material = std::make_shared<Material>();
    FieldCodec<Material>::Read(j, *material, ctx);
    v = std::move(material);
    return;
  }
  if (!j.is_string())
    ctx.Fail("expected a material file or a material object, got " + detail::Describe(j));
  const std::string& path = j.get_ref<const std::string&>();
  auto material = Assets::Get<Material>(path);
  if (!material) ctx.Fail("cannot load '" + path + "': " + detail::Problem(material.error(), path));
  v = std::move(*material);
}

}  // namespace engine
