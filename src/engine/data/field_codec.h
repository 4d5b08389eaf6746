#pragma once

// How each field type reads from scene JSON. Included by the files that
// register component types (through register.h), never by public headers.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/assets.h"
#include "engine/data/load_context.h"
#include "engine/data/registry.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

using Json = nlohmann::json;

// Names of an enum's values as data writes them.
template <class E>
struct EnumNames {
  static std::vector<std::pair<std::string, E>>& Values() {
    static std::vector<std::pair<std::string, E>> values;
    return values;
  }
};

namespace detail {
// A short cut of a value for error messages (at most 40 characters), however
// long or deep the value is.
std::string Describe(const Json& j);
// A number that fits a float (finite, within its range).
float ReadNumber(const Json& j, LoadContext& ctx);
double ReadDouble(const Json& j, LoadContext& ctx);
// A whole number that fits `bits` value bits (31 for an int, 32 for an
// unsigned int): refused when out of range, never wrapped or cut.
std::int64_t ReadSigned(const Json& j, int bits, LoadContext& ctx);
std::uint64_t ReadUnsigned(const Json& j, int bits, LoadContext& ctx);
std::string ReadPath(const Json& j, LoadContext& ctx);
// What went wrong loading the asset at `path`, without repeating the path.
std::string Problem(const Error& error, const std::string& path);
}  // namespace detail

template <class V, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false, got " + detail::Describe(j));
    v = j.get<bool>();
  }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static void Read(const Json& j, I& v, LoadContext& ctx) {
    constexpr int bits = std::numeric_limits<I>::digits;
    if constexpr (std::is_signed_v<I>) {
      v = static_cast<I>(detail::ReadSigned(j, bits, ctx));
    } else {
      v = static_cast<I>(detail::ReadUnsigned(j, bits, ctx));
    }
  }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static void Read(const Json& j, F& v, LoadContext& ctx) {
    if constexpr (sizeof(F) <= sizeof(float)) {
      v = detail::ReadNumber(j, ctx);
    } else {
      v = static_cast<F>(detail::ReadDouble(j, ctx));
    }
  }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a text, got " + detail::Describe(j));
    v = j.get<std::string>();
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const Json& j, E& v, LoadContext& ctx) {
    if (j.is_string()) {
      for (auto& [name, value] : EnumNames<E>::Values())
        if (name == j.get<std::string>()) {
          v = value;
          return;
        }
      ctx.Fail("unknown value " + detail::Describe(j));
    }
    if (!j.is_number()) ctx.Fail("expected a value name, got " + detail::Describe(j));
    std::underlying_type_t<E> number{};
    FieldCodec<std::underlying_type_t<E>>::Read(j, number, ctx);
    E value = static_cast<E>(number);
    // With names registered, a number must be one of their values too.
    const auto& names = EnumNames<E>::Values();
    if (!names.empty() &&
        std::none_of(names.begin(), names.end(), [&](const auto& n) { return n.second == value; }))
      ctx.Fail("unknown value " + detail::Describe(j));
    v = value;
  }
};

template <>
struct FieldCodec<Vector2> {
  static void Read(const Json& j, Vector2& v, LoadContext& ctx);
};
template <>
struct FieldCodec<Vector3> {
  static void Read(const Json& j, Vector3& v, LoadContext& ctx);
};
// Euler degrees [x, y, z], or {"x", "y", "z", "w"}.
template <>
struct FieldCodec<Quaternion> {
  static void Read(const Json& j, Quaternion& v, LoadContext& ctx);
};
// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& v, LoadContext& ctx);
};
// [[time, value, inTangent, outTangent], ...] or {"keys": [...]}; tangents optional.
template <>
struct FieldCodec<AnimationCurve> {
  static void Read(const Json& j, AnimationCurve& v, LoadContext& ctx);
};
// {"colorKeys": [[time, colour], ...], "alphaKeys": [[time, alpha], ...]}
template <>
struct FieldCodec<Gradient> {
  static void Read(const Json& j, Gradient& v, LoadContext& ctx);
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static void Read(const Json& j, std::vector<V>& v, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list, got " + detail::Describe(j));
    v.clear();
    v.resize(j.size());  // sized once: deferred references keep element addresses
    std::string field = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.field = field + "[" + std::to_string(i) + "]";
      FieldCodec<V>::Read(j[i], v[i], ctx);
    }
    ctx.field = field;
  }
  static void Remap(std::vector<V>& v, const RemapTable& map) {
    if constexpr (requires(V & e) { FieldCodec<V>::Remap(e, map); })
      for (V& e : v) FieldCodec<V>::Remap(e, map);
  }
};

// An object path, or null for none. A component field takes the path of an
// object that carries a component of the field's type.
template <class T>
struct FieldCodec<
    Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>>> {
  static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
    v.reset();
    if (j.is_null()) return;
    std::string path = detail::ReadPath(j, ctx);
    ctx.Defer([&v, path](LoadContext& c) {
      GameObject* go = c.findObject(path);
      if (!go) c.Fail("no object at '" + path + "'");
      if constexpr (std::is_same_v<T, GameObject>) {
        v = go;
      } else {
        T* t = go->GetComponent<T>();
        if (!t) c.Fail("object '" + path + "' has no component of the field's type");
        v = t;
      }
    });
  }
  static void Remap(Ref<T>& v, const RemapTable& map) {
    if (!v) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      v = static_cast<GameObject*>(map.Map(v.get()));
    } else {
      v = static_cast<T*>(static_cast<Component*>(map.Map(v.get())));
    }
  }
};

// An asset path relative to the data folder, or null for none.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::void_t<decltype(&AssetLoader<A>::Load)>> {
  static void Read(const Json& j, std::shared_ptr<A>& v, LoadContext& ctx) {
    v.reset();
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("expected an asset path, got " + detail::Describe(j));
    const std::string& path = j.get_ref<const std::string&>();
    Result<std::shared_ptr<A>> asset = Assets::Get<A>(path);
    if (!asset) ctx.Fail("cannot load '" + path + "': " + detail::Problem(asset.error(), path));
    v = std::move(*asset);
  }
};

namespace detail {
// Reads the fields of a registered record or component from a JSON object.
void ReadFields(const TypeInfo& type, void* instance, const Json& j, LoadContext& ctx,
                const std::vector<std::string>& skip = {});
void RemapFields(const TypeInfo& type, void* instance, const RemapTable& map);
}  // namespace detail

// Reads a component's fields from its JSON node (all keys but `skip`).
void ReadComponentFields(Component& component, const Json& node, LoadContext& ctx,
                         const std::vector<std::string>& skip);
// Points the reference fields of a copied component into the copied tree.
void RemapComponentFields(Component& component, const RemapTable& map);

template <class T>
struct IsTemplateField : std::false_type {};
template <class T>
struct IsTemplateField<std::vector<T>> : std::true_type {};
template <class T>
struct IsTemplateField<Ref<T>> : std::true_type {};
template <class T>
struct IsTemplateField<std::shared_ptr<T>> : std::true_type {};

// A plain record registered with ENGINE_REGISTER_RECORD: a JSON object of its fields.
template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && !std::is_base_of_v<Object, R> &&
                                      !IsTemplateField<R>::value>> {
  static const TypeInfo& Type(LoadContext& ctx) {
    const TypeInfo* t = Registry::Get().Find(std::type_index(typeid(R)));
    if (!t) ctx.Fail("the field's record type is not registered");
    return *t;
  }
  static void Read(const Json& j, R& v, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object, got " + detail::Describe(j));
    detail::ReadFields(Type(ctx), &v, j, ctx);
  }
  static void Remap(R& v, const RemapTable& map) {
    if (const TypeInfo* t = Registry::Get().Find(std::type_index(typeid(R))))
      detail::RemapFields(*t, &v, map);
  }
};

}  // namespace engine
