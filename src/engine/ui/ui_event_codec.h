#pragma once

// How scene data sets interface events: a list of wired calls. Include this
// (after the data headers) in a .cpp that registers a UiEvent field.

#include <type_traits>

#include "engine/data/field_codec.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A UiEvent reads as a list of calls, not as a record of fields.
template <class... A>
struct IsTemplateField<UiEvent<A...>> : std::true_type {};

// {"target": path, "component": type, "operation": name, one of "int",
// "float", "string", "strings": [a, b]}. The target must exist and carry the
// operation (on the named component, if one is named), or the load stops.
template <>
struct FieldCodec<PersistentCall> {
  static void Read(const Json& j, PersistentCall& v, LoadContext& ctx);
  static void Remap(PersistentCall& v, const RemapTable& map);
};

template <class... A>
struct FieldCodec<UiEvent<A...>> {
  static void Read(const Json& j, UiEvent<A...>& v, LoadContext& ctx) {
    FieldCodec<std::vector<PersistentCall>>::Read(j, v.persistentCalls, ctx);
  }
  static void Remap(UiEvent<A...>& v, const RemapTable& map) {
    FieldCodec<std::vector<PersistentCall>>::Remap(v.persistentCalls, map);
  }
};

}  // namespace engine
