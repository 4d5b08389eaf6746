#include "engine/data/field_codec.h"

#include <algorithm>

namespace engine {
namespace detail {

std::string Describe(const Json& j) {
  std::string s = j.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

float ReadNumber(const Json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + Describe(j));
  return j.get<float>();
}

std::string ReadPath(const Json& j, LoadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected an object path, got " + Describe(j));
  return j.get<std::string>();
}

void ReadFields(const TypeInfo& type, void* instance, const Json& j, LoadContext& ctx,
                const std::vector<std::string>& skip) {
  std::string outer = ctx.field;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
    ctx.field = outer.empty() ? type.name + "." + it.key() : outer + "." + it.key();
    const FieldInfo* f = type.FindField(it.key());
    if (!f) ctx.Fail("unknown field");
    f->read(instance, it.value(), ctx);
  }
  ctx.field = outer;
}

void RemapFields(const TypeInfo& type, void* instance, const RemapTable& map) {
  type.ForEachField([&](const FieldInfo& f) {
    if (f.remap) f.remap(instance, map);
  });
}

}  // namespace detail

void ReadComponentFields(Component& component, const Json& node, LoadContext& ctx,
                         const std::vector<std::string>& skip) {
  const TypeInfo* type = Registry::Get().FindFor(component);
  if (!type) ctx.Fail("the component's type is not registered");
  std::string outer = ctx.field;
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
    ctx.field = type->name + "." + it.key();
    const FieldInfo* f = type->FindField(it.key());
    if (!f) ctx.Fail("unknown field");
    f->read(FieldInstance(*f, component), it.value(), ctx);
  }
  ctx.field = outer;
}

void RemapComponentFields(Component& component, const RemapTable& map) {
  const TypeInfo* type = Registry::Get().FindFor(component);
  if (!type) return;
  type->ForEachField([&](const FieldInfo& f) {
    if (f.remap) f.remap(FieldInstance(f, component), map);
  });
}

namespace {

std::vector<float> Numbers(const Json& j, LoadContext& ctx, size_t minCount, size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    ctx.Fail("expected a list of " + std::to_string(minCount) +
             (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, got " +
             detail::Describe(j));
  std::vector<float> out;
  for (const Json& e : j) out.push_back(detail::ReadNumber(e, ctx));
  return out;
}

float Member(const Json& j, const char* key, LoadContext& ctx, float fallback = 0) {
  auto it = j.find(key);
  return it == j.end() ? fallback : detail::ReadNumber(*it, ctx);
}

}  // namespace

void FieldCodec<Vector2>::Read(const Json& j, Vector2& v, LoadContext& ctx) {
  if (j.is_object()) {
    v = {Member(j, "x", ctx), Member(j, "y", ctx)};
    return;
  }
  auto n = Numbers(j, ctx, 2, 2);
  v = {n[0], n[1]};
}

void FieldCodec<Vector3>::Read(const Json& j, Vector3& v, LoadContext& ctx) {
  if (j.is_object()) {
    v = {Member(j, "x", ctx), Member(j, "y", ctx), Member(j, "z", ctx)};
    return;
  }
  auto n = Numbers(j, ctx, 3, 3);
  v = {n[0], n[1], n[2]};
}

void FieldCodec<Quaternion>::Read(const Json& j, Quaternion& v, LoadContext& ctx) {
  if (j.is_object()) {
    v = Quaternion{Member(j, "x", ctx), Member(j, "y", ctx), Member(j, "z", ctx),
                   Member(j, "w", ctx, 1)}
            .normalized();
    return;
  }
  auto n = Numbers(j, ctx, 3, 3);
  v = Quaternion::Euler(n[0], n[1], n[2]);
}

void FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext& ctx) {
  if (j.is_string()) {
    auto c = Color::FromHtml(j.get<std::string>());
    if (!c) ctx.Fail("expected a colour such as \"#FF8800\", got " + detail::Describe(j));
    v = *c;
    return;
  }
  auto n = Numbers(j, ctx, 3, 4);
  v = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

void FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& v, LoadContext& ctx) {
  const Json& keys = j.is_object() && j.contains("keys") ? j["keys"] : j;
  if (!keys.is_array()) ctx.Fail("expected a list of curve keys, got " + detail::Describe(j));
  v.keys.clear();
  for (const Json& k : keys) {
    auto n = Numbers(k, ctx, 2, 4);
    v.keys.push_back({n[0], n[1], n.size() > 2 ? n[2] : 0.0f, n.size() > 3 ? n[3] : 0.0f});
  }
  std::sort(v.keys.begin(), v.keys.end(),
            [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void FieldCodec<Gradient>::Read(const Json& j, Gradient& v, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected a gradient object, got " + detail::Describe(j));
  v.colorKeys.clear();
  v.alphaKeys.clear();
  if (auto it = j.find("colorKeys"); it != j.end()) {
    if (!it->is_array()) ctx.Fail("colorKeys must be a list");
    for (const Json& k : *it) {
      if (!k.is_array() || k.size() != 2) ctx.Fail("a colour key is [time, colour]");
      Color c;
      FieldCodec<Color>::Read(k[1], c, ctx);
      v.colorKeys.push_back({c, detail::ReadNumber(k[0], ctx)});
    }
  }
  if (auto it = j.find("alphaKeys"); it != j.end()) {
    if (!it->is_array()) ctx.Fail("alphaKeys must be a list");
    for (const Json& k : *it) {
      auto n = Numbers(k, ctx, 2, 2);
      v.alphaKeys.push_back({n[1], n[0]});
    }
  }
}

}  // namespace engine
