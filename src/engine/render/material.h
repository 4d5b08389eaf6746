#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.h"
#include "engine/math/color.h"

namespace engine {

class LoadContext;

// How a surface looks: a base colour lit by the scene's lights, and an
// emitted colour added unlit (screens, lamps, the glow of a charged trap).
// A colour alpha below 1 makes the surface see-through: such surfaces are
// drawn after the solid ones, farthest first, blended over what lies behind.
struct Material {
  std::string name;
  Color color = Color::white();
  Color emission = Color::black();

  bool transparent() const { return color.a < 1; }
  // Equal looks draw together in one batch whichever renderer owns them.
  bool SameLook(const Material& o) const { return color == o.color && emission == o.emission; }
};

// What a renderer without a material draws with: a plain light grey.
const Material& DefaultMaterial();

template <class A>
struct AssetLoader;

// A material file ("materials/brick.json"): {"color": ..., "emission": ...}.
template <>
struct AssetLoader<Material> {
  static Result<std::shared_ptr<Material>> Load(const std::filesystem::path& file);
};

// Scene data names a material by its file ("materials/brick.json"), or writes
// one in place as an object ({"color": "#B04030"}), which then belongs to the
// renderer alone. Declared here, beside Material, so that every file that
// registers a material field reads it the same way.
template <class V, class>
struct FieldCodec;
template <>
struct FieldCodec<std::shared_ptr<Material>, void> {
  static void Read(const nlohmann::json& j, std::shared_ptr<Material>& v, LoadContext& ctx);
};

}  // namespace engine
