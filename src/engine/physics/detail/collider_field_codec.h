#pragma once

// Internal to the physics area: scene data reads a collider's fields as the values they hold.

#include "engine/data/field_codec.h"
#include "engine/physics/collider_field.h"

namespace engine {

// Not a record of fields of its own.
template <class T>
struct IsTemplateField<ColliderField<T>> : std::true_type {};

template <class T>
struct FieldCodec<ColliderField<T>, void> {
  static void Read(const Json& j, ColliderField<T>& field, LoadContext& ctx) {
    T value = field;
    FieldCodec<T>::Read(j, value, ctx);
    field = value;
  }
};

}  // namespace engine
