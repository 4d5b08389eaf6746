#include "engine/data/prefab.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/load_context.h"
#include "engine/data/object_builder.h"

namespace engine {

Prefab::Prefab(std::string path, std::unique_ptr<nlohmann::json> root)
    : path_(std::move(path)), root_(std::move(root)) {}

Prefab::~Prefab() = default;

std::shared_ptr<Prefab> AssetLoader<Prefab>::Load(const std::filesystem::path& file,
                                                  std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "file not found";
    return nullptr;
  }
  auto doc = std::make_unique<nlohmann::json>(nlohmann::json::parse(in, nullptr, false));
  if (doc->is_discarded()) {
    error = "not valid JSON";
    return nullptr;
  }
  if (!doc->is_object()) {
    error = "a prefab file holds one object node";
    return nullptr;
  }
  return std::make_shared<Prefab>(file.string(), std::move(doc));
}

namespace {

GameObject* InstantiateAt(const Prefab& prefab, Transform* parent, const Vector3* position,
                          const Quaternion* rotation) {
  LoadContext ctx;
  ctx.file = prefab.path();
  GameObject* root = nullptr;
  try {
    root = BuildObject(prefab.root(), nullptr, ctx);
    ctx.findObject = [root](const std::string& p) -> GameObject* {
      if (p.empty() || p == root->name()) return root;
      std::string rel = p.rfind(root->name() + "/", 0) == 0 ? p.substr(root->name().size() + 1) : p;
      Transform* t = root->transform().Find(rel);
      return t ? &t->gameObject() : nullptr;
    };
    ctx.RunDeferred();
  } catch (const DataError& e) {
    if (root) DestroyImmediate(root);
    Debug::Log(e.what());
    return nullptr;
  }
  // Parent before waking, so the tree wakes as part of its parent's hierarchy.
  if (parent) root->transform().SetParent(parent, false);
  if (position) root->transform().SetPositionAndRotation(*position, *rotation);
  root->Awaken();
  return root;
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  return InstantiateAt(prefab, parent, &position, &rotation);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return InstantiateAt(prefab, parent, nullptr, nullptr);
}

}  // namespace engine
