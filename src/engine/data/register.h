#pragma once

// Registration of component types, records and enums with the registry, so
// that scene data can create them, set their fields by name and call their
// operations by name:
//
//   ENGINE_REGISTER_COMPONENT(AutomaticDoorSystem, "AutomaticDoorSystem") {
//     t.Base<Door>()
//      .Field("openDistance", &AutomaticDoorSystem::openDistance)
//      .Op("Open", &AutomaticDoorSystem::Open);
//   }
//   ENGINE_REGISTER_ENUM(Languages, {{"en", Languages::en}, {"ru", Languages::ru}});
//
// Put it in the type's .cpp file; fields and operations must be public.

#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/field_codec.h"
#include "engine/data/registry.h"

namespace engine {
namespace detail {

// Which OpArgs alternative an operation's parameters take, and how to call
// the operation with it. A parameter list without a specialisation here
// cannot be registered.
template <class... P>
struct OpSignature;
template <>
struct OpSignature<> {
  using Arg = std::monostate;
  template <class F>
  static void Call(F&& f, const OpArgs&) {
    f();
  }
};
template <>
struct OpSignature<int> {
  using Arg = int;
  template <class F>
  static void Call(F&& f, const OpArgs& a) {
    f(std::get<int>(a));
  }
};
template <>
struct OpSignature<bool> {
  using Arg = int;  // data writes a flag as 0 or 1
  template <class F>
  static void Call(F&& f, const OpArgs& a) {
    f(std::get<int>(a) != 0);
  }
};
template <>
struct OpSignature<float> {
  using Arg = float;
  template <class F>
  static void Call(F&& f, const OpArgs& a) {
    f(std::get<float>(a));
  }
};
template <>
struct OpSignature<std::string> {
  using Arg = std::string;
  template <class F>
  static void Call(F&& f, const OpArgs& a) {
    f(std::get<std::string>(a));
  }
};
template <>
struct OpSignature<std::string, std::string> {
  using Arg = std::pair<std::string, std::string>;
  template <class F>
  static void Call(F&& f, const OpArgs& a) {
    const Arg& p = std::get<Arg>(a);
    f(p.first, p.second);
  }
};

// An operation that takes a scene object (a colour slot's picture, say): data
// names the object, and the operation gets it as its own type, or none when the
// named object is not of that type or no longer exists.
template <class P>
requires std::is_base_of_v<Object, P>
struct OpSignature<P*> {
  using Arg = Object*;
  template <class F>
  static void Call(F&& f, const OpArgs& a) {
    f(dynamic_cast<P*>(std::get<Object*>(a)));
  }
};

}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.owner = &info_;
    f.read = [member](void* instance, const Json& j, LoadContext& ctx) {
      FieldCodec<M>::Read(j, static_cast<T*>(instance)->*member, ctx);
    };
    if constexpr (requires(M & m, const RemapTable& r) { FieldCodec<M>::Remap(m, r); }) {
      f.remap = [member](void* instance, const RemapTable& map) {
        FieldCodec<M>::Remap(static_cast<T*>(instance)->*member, map);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class B>
  TypeBuilder& Base() {
    info_.base = std::type_index(typeid(B));
    return *this;
  }

  // An operation data may call by name; the parameter list picks the OpArgs
  // alternative it takes (see OpSignature). Members of a base count too.
  template <class C, class... P>
  requires std::is_base_of_v<C, T> TypeBuilder& Op(std::string name, void (C::*fn)(P...)) {
    using Signature = detail::OpSignature<std::remove_cvref_t<P>...>;
    return AddOp(std::move(name), kOpArgKind<typename Signature::Arg>, [fn](T& t, const OpArgs& a) {
      Signature::Call([&](auto&&... x) { (t.*fn)(x...); }, a);
    });
  }

 private:
  template <class Fn>
  TypeBuilder& AddOp(std::string name, std::size_t argIndex, Fn fn) {
    info_.ops.push_back({std::move(name), &info_, argIndex, [fn](void* instance, const OpArgs& a) {
                           fn(*static_cast<T*>(instance), a);
                         }});
    return *this;
  }
  TypeInfo& info_;
};

namespace detail {

template <class T>
bool RegisterComponentType(const char* name, void (*describe)(TypeBuilder<T>&)) {
  Result<TypeInfo*> added = Registry::Get().Add(name, std::type_index(typeid(T)));
  if (!added) RefuseRegistration(added.error());
  TypeInfo& info = **added;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.create = []() -> std::unique_ptr<Component> {
      auto c = std::make_unique<T>();
      detail_Prepare<T>(*c);
      return c;
    };
  }
  info.downcast = [](Component* c) -> void* { return static_cast<T*>(c); };
  TypeBuilder<T> builder(info);
  describe(builder);
  return true;
}

template <class T>
bool RegisterRecordType(const char* name, void (*describe)(TypeBuilder<T>&)) {
  Result<TypeInfo*> added = Registry::Get().Add(name, std::type_index(typeid(T)));
  if (!added) RefuseRegistration(added.error());
  TypeInfo& info = **added;
  TypeBuilder<T> builder(info);
  describe(builder);
  return true;
}

}  // namespace detail
}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Each registration's names carry a number unique in the translation unit (__COUNTER__, not
// __LINE__): a unity build puts several sources in one unit, and two registrations on the same
// line of different files must not collide.
#define ENGINE_REGISTER_COMPONENT(Type, Name) ENGINE_REGISTER_COMPONENT_AS(Type, Name, __COUNTER__)
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name, id)                                             \
  static void ENGINE_CONCAT(engine_describe_, id)(::engine::TypeBuilder<Type> & t);              \
  [[maybe_unused]] static const bool ENGINE_CONCAT(engine_registered_, id) =                     \
      ::engine::detail::RegisterComponentType<Type>(Name, &ENGINE_CONCAT(engine_describe_, id)); \
  static void ENGINE_CONCAT(engine_describe_, id)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)

#define ENGINE_REGISTER_RECORD(Type, Name) ENGINE_REGISTER_RECORD_AS(Type, Name, __COUNTER__)
#define ENGINE_REGISTER_RECORD_AS(Type, Name, id)                                             \
  static void ENGINE_CONCAT(engine_describe_, id)(::engine::TypeBuilder<Type> & t);           \
  [[maybe_unused]] static const bool ENGINE_CONCAT(engine_registered_, id) =                  \
      ::engine::detail::RegisterRecordType<Type>(Name, &ENGINE_CONCAT(engine_describe_, id)); \
  static void ENGINE_CONCAT(engine_describe_, id)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)

#define ENGINE_REGISTER_ENUM(Type, ...) ENGINE_REGISTER_ENUM_AS(Type, __COUNTER__, __VA_ARGS__)
#define ENGINE_REGISTER_ENUM_AS(Type, id, ...)                         \
  [[maybe_unused]] static const bool ENGINE_CONCAT(engine_enum_, id) = \
      (::engine::EnumNames<Type>::Values() =                           \
           std::vector<std::pair<std::string, Type>>(__VA_ARGS__),     \
       true)
