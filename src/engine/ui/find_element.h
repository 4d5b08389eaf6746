#pragma once

#include <string_view>

namespace engine {

class Transform;

// The first descendant of `root` (not `root` itself) named `name`, depth
// first in sibling order, or none. Inactive ones count only with
// `includeInactive`, so that panels can find their hidden parts at start.
Transform* FindChildByName(const Transform& root, std::string_view name,
                           bool includeInactive = true);

// The component T on the first such descendant that has one, or none.
template <class T>
T* FindChildComponent(const Transform& root, std::string_view name, bool includeInactive = true);

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {

template <class T>
T* FindChildComponent(const Transform& root, std::string_view name, bool includeInactive) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform* c = root.GetChild(i);
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (c->gameObject().name() == name)
      if (T* t = c->gameObject().GetComponent<T>()) return t;
    if (T* t = FindChildComponent<T>(*c, name, includeInactive)) return t;
  }
  return nullptr;
}

}  // namespace engine
