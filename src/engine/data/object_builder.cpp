#include "engine/data/object_builder.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/data/field_codec.h"
#include "engine/data/json_text.h"
#include "engine/data/prefab.h"

namespace engine {
namespace {

const std::vector<std::string> kObjectKeys = {"name",     "tag",      "layer",     "active",
                                              "position", "rotation", "scale",     "components",
                                              "children", "prefab",   "overrides", "addComponents"};
// What one entry of a prefab instance's "overrides" may hold.
const std::vector<std::string> kOverrideKeys = {"path", "components", "addComponents"};
const std::vector<std::string> kComponentMeta = {"type", "enabled"};

GameObject* BuildObject(const Json& node, Transform* parent, LoadContext& ctx);

std::string Join(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

// A prefab path as the data folder names it, so that one file reached as
// "prefabs/a.json", "./prefabs/a.json" or by its full path is one link of a chain.
std::string DataRelative(const std::string& path) {
  std::filesystem::path p = std::filesystem::path(path).lexically_normal();
  if (p.is_absolute()) {
    std::filesystem::path rel = p.lexically_relative(Application::dataPath().lexically_normal());
    if (!rel.empty() && *rel.begin() != "..") p = rel;
  }
  return p.generic_string();
}

// A path from `root`'s own name ("Root/Child"), or relative to it when it
// does not start with that name; "" names the root itself.
GameObject* FindUnder(GameObject& root, const std::string& path) {
  if (path.empty() || path == root.name()) return &root;
  std::string rel = path;
  if (rel.rfind(root.name() + "/", 0) == 0) rel = rel.substr(root.name().size() + 1);
  Transform* t = root.transform().Find(rel);
  return t ? &t->gameObject() : nullptr;
}

// Every object of a load is made here, so that a failed load can sweep up
// all of them and no load can make more than its limit.
GameObject* MakeObject(const std::string& name, Transform* parent, LoadContext& ctx) {
  BuildState& state = *ctx.state;
  if (state.made.size() >= state.limits.maxObjects)
    ctx.Fail("more than " + std::to_string(state.limits.maxObjects) + " objects in one load");
  GameObject* go = GameObject::CreateDormant(name);
  state.made.emplace_back(go);
  if (parent) go->transform().SetParent(parent, false);
  return go;
}

void ReadEnabled(Component& c, const Json& node, const std::string& typeName, LoadContext& ctx) {
  auto it = node.find("enabled");
  if (it == node.end()) return;
  std::string outer = ctx.field;
  ctx.field = typeName + ".enabled";
  bool enabled = true;
  FieldCodec<bool>::Read(*it, enabled, ctx);
  c.enabled(enabled);
  ctx.field = outer;
}

void ApplyObjectSettings(GameObject& go, const Json& node, LoadContext& ctx) {
  Transform& t = go.transform();
  std::string outer = ctx.field;
  auto field = [&](const char* key, auto& value) {
    auto it = node.find(key);
    if (it == node.end()) return false;
    ctx.field = key;
    FieldCodec<std::decay_t<decltype(value)>>::Read(*it, value, ctx);
    return true;
  };
  std::string s;
  if (field("tag", s)) go.tag(s);
  if (auto it = node.find("layer"); it != node.end()) {
    // A layer by its number or by its name in data/layers.json.
    ctx.field = "layer";
    int layer = it->is_string() ? LayerMask::NameToLayer(it->get<std::string>()) : -1;
    if (!it->is_string()) FieldCodec<int>::Read(*it, layer, ctx);
    if (layer < 0 || layer > 31) ctx.Fail("no such layer " + detail::Describe(*it));
    go.layer(layer);
    ctx.field = outer;
  }
  bool active = true;
  if (field("active", active)) go.SetActive(active);
  Vector3 v;
  if (field("position", v)) t.localPosition(v);
  Quaternion q;
  if (field("rotation", q)) t.localRotation(q);
  if (field("scale", v)) t.localScale(v);
  ctx.field = outer;
}

void CheckKeys(const Json& node, LoadContext& ctx) {
  for (auto it = node.begin(); it != node.end(); ++it)
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end()) {
      ctx.field = it.key();
      ctx.Fail("unknown object setting");
    }
}

const std::string& TypeName(const Json& comp, const char* need, LoadContext& ctx) {
  auto it = comp.is_object() ? comp.find("type") : comp.end();
  if (!comp.is_object() || it == comp.end() || !it->is_string()) ctx.Fail(need);
  return it->get_ref<const std::string&>();
}

// Attaches the components listed under `key` ("components" for a plain object,
// "addComponents" for a prefab instance or one of its objects).
void AddComponents(GameObject& go, const Json& node, LoadContext& ctx,
                   const char* key = "components") {
  auto it = node.find(key);
  if (it == node.end()) return;
  ctx.field = key;
  if (!it->is_array()) ctx.Fail("expected a list of components");
  for (const Json& comp : *it) {
    ctx.field = key;
    const std::string& typeName = TypeName(comp, "a component needs a \"type\"", ctx);
    ctx.field = typeName;
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type || !type->create) ctx.Fail("unknown component type");
    Component* c = go.Attach(type->create());
    ReadEnabled(*c, comp, typeName, ctx);
    ReadComponentFields(*c, comp, ctx, kComponentMeta);
  }
}

void BuildChildren(GameObject& go, const Json& node, LoadContext& ctx) {
  auto it = node.find("children");
  if (it == node.end()) return;
  if (!it->is_array()) {
    ctx.field = "children";
    ctx.Fail("expected a list of objects");
  }
  for (const Json& child : *it) BuildObject(child, &go.transform(), ctx);
}

// The entries of `node`'s "components" patch the first component of the same
// type on `target` (the prefab's root, or one of its objects named by an
// override); `what` names that object in the error.
void PatchComponents(GameObject& target, const Json& node, const std::string& what,
                     LoadContext& ctx) {
  auto it = node.find("components");
  if (it == node.end()) return;
  ctx.field = "components";
  if (!it->is_array()) ctx.Fail("expected a list of components");
  for (const Json& patch : *it) {
    ctx.field = "components";
    const std::string& typeName = TypeName(patch, "a component override needs a \"type\"", ctx);
    ctx.field = typeName;
    Component* component = nullptr;
    for (const auto& c : target.components()) {
      const TypeInfo* t = Registry::Get().FindFor(*c);
      if (t && t->name == typeName) {
        component = c.get();
        break;
      }
    }
    if (!component) ctx.Fail(what + " has no such component to override");
    ReadEnabled(*component, patch, typeName, ctx);
    ReadComponentFields(*component, patch, ctx, kComponentMeta);
  }
}

// One entry of an instance's "overrides": the object at "path" inside the
// placed prefab (relative to its root, "" for the root itself) gets its
// components patched and new ones added. Errors name the object by its path in
// this file, so two instances of one prefab are told apart.
void ApplyObjectOverride(GameObject& root, const Json& entry, const std::string& prefab,
                         LoadContext& ctx) {
  const std::string instancePath = ctx.objectPath;
  ctx.field = "overrides";
  if (!entry.is_object()) ctx.Fail("an override is {\"path\": ..., \"components\": [...]}");
  for (auto it = entry.begin(); it != entry.end(); ++it)
    if (std::find(kOverrideKeys.begin(), kOverrideKeys.end(), it.key()) == kOverrideKeys.end())
      ctx.Fail("unknown override setting \"" + it.key() + "\"");
  auto pathIt = entry.find("path");
  if (pathIt == entry.end() || !pathIt->is_string())
    ctx.Fail("an override needs the \"path\" of an object inside the prefab");
  const std::string& path = pathIt->get_ref<const std::string&>();
  GameObject* target = &root;
  if (!path.empty()) {
    Transform* t = root.transform().Find(path);
    if (!t) ctx.Fail("the prefab '" + prefab + "' has no object \"" + path + "\"");
    target = &t->gameObject();
  }
  ctx.objectPath = Join(instancePath, path);
  PatchComponents(*target, entry, "the prefab's object \"" + path + "\"", ctx);
  AddComponents(*target, entry, ctx, "addComponents");
  ctx.objectPath = instancePath;
}

// What an instance changes in the placed prefab: its root's components,
// components added to the root, and the objects named in "overrides".
void ApplyOverrides(GameObject& root, const Json& node, const std::string& prefab,
                    LoadContext& ctx) {
  PatchComponents(root, node, "the prefab's root", ctx);
  AddComponents(root, node, ctx, "addComponents");
  auto it = node.find("overrides");
  if (it == node.end()) return;
  ctx.field = "overrides";
  if (!it->is_array()) ctx.Fail("expected a list of overrides");
  for (const Json& entry : *it) ApplyObjectOverride(root, entry, prefab, ctx);
}

// Builds the prefab's own tree in its own context: its references resolve
// inside the new instance, and its errors say which object placed it.
GameObject* BuildPrefabRoot(const std::string& path, Transform* parent, LoadContext& ctx) {
  BuildState& state = *ctx.state;
  std::string link = DataRelative(path);
  if (auto it = std::find(state.prefabChain.begin(), state.prefabChain.end(), link);
      it != state.prefabChain.end()) {
    std::string chain;
    for (; it != state.prefabChain.end(); ++it) chain += *it + " -> ";
    ctx.Fail("the prefab places itself: " + chain + link);
  }
  Result<std::shared_ptr<Prefab>> prefab = Assets::Get<Prefab>(path);
  if (!prefab)
    ctx.Fail("cannot load prefab '" + path + "': " + detail::Problem(prefab.error(), path));

  LoadContext inner;
  inner.file = path;
  inner.state = ctx.state;
  ctx.field.clear();
  inner.placedFrom = ctx.Where();
  state.prefabChain.push_back(link);
  GameObject* root = BuildObject((*prefab)->root(), parent, inner);
  inner.findObject = [root](const std::string& p) { return FindUnder(*root, p); };
  inner.RunDeferred();
  state.prefabChain.pop_back();
  return root;
}

GameObject* BuildPrefabInstance(const Json& node, Transform* parent, LoadContext& ctx) {
  ctx.field = "prefab";
  const Json& ref = node["prefab"];
  if (!ref.is_string()) ctx.Fail("expected a prefab path, got " + detail::Describe(ref));
  GameObject* root = BuildPrefabRoot(ref.get<std::string>(), parent, ctx);
  if (auto it = node.find("name"); it != node.end()) {
    std::string name;
    ctx.field = "name";
    FieldCodec<std::string>::Read(*it, name, ctx);
    root->name(name);
  }
  ctx.field.clear();
  ApplyObjectSettings(*root, node, ctx);
  ApplyOverrides(*root, node, ref.get<std::string>(), ctx);
  BuildChildren(*root, node, ctx);
  return root;
}

GameObject* BuildObject(const Json& node, Transform* parent, LoadContext& ctx) {
  std::string parentPath = ctx.objectPath;
  ctx.field.clear();
  if (!node.is_object()) ctx.Fail("an object node must be a JSON object");
  std::string name = "GameObject";
  if (auto it = node.find("name"); it != node.end()) {
    ctx.field = "name";
    FieldCodec<std::string>::Read(*it, name, ctx);
    ctx.field.clear();
  }
  ctx.objectPath = Join(parentPath, name);
  // Checked before going down a level, so deep data never reaches the
  // stack's end.
  BuildState& state = *ctx.state;
  if (state.depth >= state.limits.maxDepth)
    ctx.Fail("objects nested more than " + std::to_string(state.limits.maxDepth) + " levels deep");
  ++state.depth;
  CheckKeys(node, ctx);

  GameObject* go;
  if (node.contains("prefab")) {
    go = BuildPrefabInstance(node, parent, ctx);
  } else {
    for (const char* key : {"overrides", "addComponents"})
      if (node.contains(key)) {
        ctx.field = key;
        ctx.Fail("only a prefab instance takes this setting");
      }
    go = MakeObject(name, parent, ctx);
    ApplyObjectSettings(*go, node, ctx);
    AddComponents(*go, node, ctx);
    BuildChildren(*go, node, ctx);
  }
  --state.depth;
  ctx.objectPath = parentPath;
  ctx.field.clear();
  return go;
}

// Runs one whole build; on any error sweeps up everything it made.
template <class Build>
auto RunBuild(BuildState& state, LoadContext& ctx, Build build) -> Result<decltype(build())> {
  try {
    return build();
  } catch (const DataError& e) {
    state.DiscardMade();
    return e.error;
  } catch (const std::exception& e) {
    // A parser's own exception is a fault in our checks, but it must still
    // leave nothing behind and come out as the load's one error.
    state.DiscardMade();
    return MakeError(e.what(), ctx.Where());
  }
}

void CheckSceneKeys(const Json& doc, LoadContext& ctx) {
  if (!doc.is_object()) ctx.Fail("a scene file holds {\"objects\": [...]}");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") {
      ctx.field = it.key();
      ctx.Fail("unknown scene setting (a scene file holds {\"objects\": [...]})");
    }
  auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array())
    ctx.Fail("a scene file holds {\"objects\": [...]}");
}

}  // namespace

Result<std::vector<GameObject*>> BuildScene(const Json& doc, const std::string& file,
                                            const BuildLimits& limits) {
  BuildState state;
  state.limits = limits;
  LoadContext ctx;
  ctx.file = file;
  ctx.state = &state;
  return RunBuild(state, ctx, [&] {
    CheckSceneKeys(doc, ctx);
    std::vector<GameObject*> roots;
    for (const Json& node : doc["objects"]) roots.push_back(BuildObject(node, nullptr, ctx));
    ctx.findObject = [&roots](const std::string& path) -> GameObject* {
      std::string rootName = path.substr(0, path.find('/'));
      for (GameObject* r : roots)
        if (r->name() == rootName)
          if (GameObject* g = FindUnder(*r, path)) return g;
      return nullptr;
    };
    ctx.RunDeferred();
    return roots;
  });
}

Result<std::vector<GameObject*>> BuildSceneFile(const std::string& file,
                                                const BuildLimits& limits) {
  Result<Json> doc = ReadJsonFile(Application::dataPath() / file, kMaxSceneBytes, file);
  if (!doc) return doc.error();
  return BuildScene(*doc, file, limits);
}

Result<GameObject*> BuildTree(const Json& node, const std::string& file,
                              const BuildLimits& limits) {
  BuildState state;
  state.limits = limits;
  LoadContext ctx;
  ctx.file = DataRelative(file);
  ctx.state = &state;
  return RunBuild(state, ctx, [&] {
    state.prefabChain.push_back(ctx.file);
    GameObject* root = BuildObject(node, nullptr, ctx);
    ctx.findObject = [root](const std::string& p) { return FindUnder(*root, p); };
    ctx.RunDeferred();
    return root;
  });
}

void DiscardDormant(const std::vector<GameObject*>& roots) {
  for (GameObject* g : roots) DestroyImmediate(g);
}

}  // namespace engine
