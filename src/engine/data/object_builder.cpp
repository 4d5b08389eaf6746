#include "engine/data/object_builder.h"

#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/field_codec.h"
#include "engine/data/prefab.h"
#include "engine/physics/layers.h"

namespace engine {
namespace {

const std::vector<std::string> kObjectKeys = {"name",     "tag",      "layer", "active",
                                              "position", "rotation", "scale", "components",
                                              "children", "prefab"};
const std::vector<std::string> kComponentMeta = {"type", "enabled"};

std::string Join(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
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

Component& AddComponentFromData(GameObject& go, const Json& comp, LoadContext& ctx) {
  if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string())
    ctx.Fail("a component needs a \"type\"");
  std::string typeName = comp["type"].get<std::string>();
  ctx.field = typeName;
  const TypeInfo* type = Registry::Get().Find(typeName);
  if (!type || !type->create) ctx.Fail("unknown component type");
  Component* c = go.Attach(type->create());
  if (auto it = comp.find("enabled"); it != comp.end()) {
    bool enabled = true;
    FieldCodec<bool>::Read(*it, enabled, ctx);
    c->enabled(enabled);
  }
  return *c;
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

GameObject* BuildPrefabInstance(const Json& node, Transform* parent, LoadContext& ctx) {
  ctx.field = "prefab";
  if (!node["prefab"].is_string()) ctx.Fail("expected a prefab path");
  std::string path = node["prefab"].get<std::string>();
  std::string error;
  std::shared_ptr<Prefab> prefab = Assets::Get<Prefab>(path, error);
  if (!prefab) ctx.Fail("cannot load prefab '" + path + "': " + error);

  // The template's own references resolve inside the new instance.
  LoadContext inner;
  inner.file = path;
  GameObject* root = BuildObject(prefab->root(), parent, inner);
  inner.findObject = [root](const std::string& p) { return FindUnder(*root, p); };
  inner.RunDeferred();

  ctx.field.clear();
  if (auto it = node.find("name"); it != node.end()) {
    std::string name;
    ctx.field = "name";
    FieldCodec<std::string>::Read(*it, name, ctx);
    root->name(name);
  }
  ApplyObjectSettings(*root, node, ctx);
  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array()) ctx.Fail("expected a list of components");
    for (const Json& patch : *it) {
      if (!patch.is_object() || !patch.contains("type") || !patch["type"].is_string())
        ctx.Fail("a component override needs a \"type\"");
      std::string typeName = patch["type"].get<std::string>();
      ctx.field = typeName;
      Component* target = nullptr;
      for (const auto& c : root->components()) {
        const TypeInfo* t = Registry::Get().FindFor(*c);
        if (t && t->name == typeName) {
          target = c.get();
          break;
        }
      }
      if (!target) ctx.Fail("the prefab's root has no such component to override");
      if (auto e = patch.find("enabled"); e != patch.end()) {
        bool enabled = true;
        FieldCodec<bool>::Read(*e, enabled, ctx);
        target->enabled(enabled);
      }
      ReadComponentFields(*target, patch, ctx, kComponentMeta);
    }
  }
  BuildChildren(*root, node, ctx);
  return root;
}

}  // namespace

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
  CheckKeys(node, ctx);

  GameObject* go;
  if (node.contains("prefab")) {
    go = BuildPrefabInstance(node, parent, ctx);
  } else {
    go = GameObject::CreateDormant(name);
    if (parent) go->transform().SetParent(parent, false);
    ApplyObjectSettings(*go, node, ctx);
    if (auto it = node.find("components"); it != node.end()) {
      ctx.field = "components";
      if (!it->is_array()) ctx.Fail("expected a list of components");
      for (const Json& comp : *it) {
        Component& c = AddComponentFromData(*go, comp, ctx);
        ReadComponentFields(c, comp, ctx, kComponentMeta);
      }
    }
    BuildChildren(*go, node, ctx);
  }
  ctx.objectPath = parentPath;
  ctx.field.clear();
  return go;
}

std::vector<GameObject*> BuildScene(const Json& doc, const std::string& file) {
  LoadContext ctx;
  ctx.file = file;
  std::vector<GameObject*> roots;
  std::vector<GameObject*> existing = World::Current().AllObjects();
  std::unordered_set<GameObject*> before(existing.begin(), existing.end());
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      ctx.Fail("a scene file holds {\"objects\": [...]}");
    for (const Json& node : doc["objects"]) roots.push_back(BuildObject(node, nullptr, ctx));
    ctx.findObject = [&roots](const std::string& path) -> GameObject* {
      std::string rootName = path.substr(0, path.find('/'));
      for (GameObject* r : roots)
        if (r->name() == rootName)
          if (GameObject* g = FindUnder(*r, path)) return g;
      return nullptr;
    };
    ctx.RunDeferred();
  } catch (...) {
    // A root that was being built when the error struck is not in `roots`:
    // sweep up every dormant root the load made.
    std::vector<Ref<GameObject>> made;
    for (GameObject* g : World::Current().AllObjects())
      if (!before.count(g)) made.emplace_back(g);
    for (auto& r : made)
      if (GameObject* g = r.get(); g && !g->transform().parent()) DestroyImmediate(g);
    throw;
  }
  return roots;
}

void DiscardDormant(const std::vector<GameObject*>& roots) {
  for (GameObject* g : roots) DestroyImmediate(g);
}

}  // namespace engine
