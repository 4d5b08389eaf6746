#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/result.h"

namespace engine {

class Component;
class LoadContext;
class Object;
class RemapTable;

// The argument of a named operation called from data: none, one integer, one
// float, one string, two strings, or one object of the scene (a game object or
// a component, found by path when the data is loaded; none once it is gone).
using OpArgs = std::variant<std::monostate, int, float, std::string,
                            std::pair<std::string, std::string>, Object*>;

namespace detail {
template <class A, class... Ts>
constexpr std::size_t IndexOfAlternative(const std::variant<Ts...>*) {
  std::size_t index = 0;
  bool found = ((std::is_same_v<A, Ts> ? true : (++index, false)) || ...);
  return found ? index : sizeof...(Ts);
}
}  // namespace detail

// The OpArgs alternative index of `A`, derived from the variant itself so
// that adding a kind of argument never renumbers anything by hand.
template <class A>
inline constexpr std::size_t kOpArgKind =
    detail::IndexOfAlternative<A>(static_cast<const OpArgs*>(nullptr));

// One field that scene data may set: reads its JSON value into an instance,
// and (for references) points a copied instance into its copied tree.
struct TypeInfo;
struct FieldInfo {
  std::string name;
  const TypeInfo* owner = nullptr;  // the type that declared it
  std::function<void(void* instance, const nlohmann::json& value, LoadContext& ctx)> read;
  std::function<void(void* instance, const RemapTable& map)> remap;  // may be empty
};

// One operation that data may call by name (animation events, timeline
// signals, editor-wired events).
struct OpInfo {
  std::string name;
  const TypeInfo* owner = nullptr;
  std::size_t argIndex;  // which OpArgs alternative it takes (a kOpArgKind)
  std::function<void(void* instance, const OpArgs& args)> call;
};

// A registered type: a component type (it has `create`) or a plain record
// stored by value in data.
struct TypeInfo {
  std::string name;
  std::type_index type;
  std::optional<std::type_index> base;
  std::function<std::unique_ptr<Component>()> create;  // components only
  // The instance pointer this type's fields and operations expect, from a
  // component of this type or of a type derived from it.
  std::function<void*(Component*)> downcast;  // components only
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  // Own fields and operations first, then the base's.
  const FieldInfo* FindField(std::string_view field) const;
  const OpInfo* FindOp(std::string_view op) const;
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

class Registry {
 public:
  static Registry& Get();
  // A new type under a new name. A second registration of a name or of a
  // type is refused: merging two types under one name would send later
  // writes through the wrong type.
  Result<TypeInfo*> Add(std::string name, std::type_index type);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  // The registered type of a component's dynamic type (or of its nearest
  // registered base), or none.
  const TypeInfo* FindFor(const Component& component) const;
  std::vector<std::string> Names() const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

// The instance pointer that `field` expects for `component`.
void* FieldInstance(const FieldInfo& field, Component& component);

// Calls the operation `name` of `component` with `args`; an integer argument
// is accepted where a float is expected. Logs and returns false when the
// component has no such operation or the argument does not fit.
bool CallOperation(Component& component, std::string_view name, const OpArgs& args = {});

namespace detail {
// A registration refused at start-up: says why on stderr and stops the
// program, since nothing after it could be trusted to bind right.
[[noreturn]] void RefuseRegistration(const Error& error);
}  // namespace detail

}  // namespace engine
