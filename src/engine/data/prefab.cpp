/*
 * Turns a JSON file into a reusable template and builds live object trees from it. Loading checks
 * the size, the syntax and that the root is an object. The node's contents are checked on each
 * instantiation, when BuildTree reads them afresh.
 */
#include "engine/data/prefab.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/json_text.h"
#include "engine/data/object_builder.h"

namespace engine {

Prefab::Prefab(std::string path, std::unique_ptr<nlohmann::json> root)
    : path_(std::move(path)), root_(std::move(root)) {}

// Defined here because the header only forward-declares json, and unique_ptr needs the complete
// type to delete it.
Prefab::~Prefab() = default;

Result<std::shared_ptr<Prefab>> Prefab::Load(const std::filesystem::path& file) {
  Result<nlohmann::json> doc = ReadJsonFile(file, kMaxPrefabBytes, file.string());
  if (!doc) return doc.error();
  if (!doc->is_object()) return MakeError("a prefab file holds one object node", file.string());
  return std::make_shared<Prefab>(file.string(), std::make_unique<nlohmann::json>(std::move(*doc)));
}

namespace {

GameObject* InstantiateAt(const Prefab& prefab, Transform* parent, const Vector3* position,
                          const Quaternion* rotation) {
  Result<GameObject*> built = BuildTree(prefab.root(), prefab.path());
  if (!built) {
    Debug::Log(built.error().Text());
    return nullptr;
  }
  GameObject* root = *built;
  // Parent before waking, so the tree wakes as part of its parent's hierarchy.
  if (parent) root->transform().SetParent(parent, false);
  // The position and rotation pointers come as a pair, so testing one covers both. The pose is set
  // before Awaken, so Awake code already sees it.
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
