#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.h"
#include "engine/data/assets.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class GameObject;
class Transform;

// An object template kept as its data ("prefabs/battery.json": one object
// node, as in a scene file). Each Instantiate builds a fresh tree from it.
class Prefab {
 public:
  Prefab(std::string path, std::unique_ptr<nlohmann::json> root);
  ~Prefab();
  const std::string& path() const { return path_; }
  const nlohmann::json& root() const { return *root_; }

  // Reads a prefab file (at most kMaxPrefabBytes).
  static Result<std::shared_ptr<Prefab>> Load(const std::filesystem::path& file);

 private:
  std::string path_;
  std::unique_ptr<nlohmann::json> root_;
};

// A prefab is one object tree; a scene is many.
inline constexpr std::size_t kMaxPrefabBytes = 16u << 20;

template <>
struct AssetLoader<Prefab> {
  static Result<std::shared_ptr<Prefab>> Load(const std::filesystem::path& file) {
    return Prefab::Load(file);
  }
};

// Builds a new object tree from the template; it wakes at once (Awake,
// OnEnable) with every field and reference in place. Returns none, with one
// log line, when the template's data is broken; nothing of it is left then.
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace engine
