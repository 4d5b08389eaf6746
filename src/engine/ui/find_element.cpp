/*
 * Searches by recursion, testing each child before its descendants and finishing one branch before
 * the next.
 */
#include "engine/ui/find_element.h"

namespace engine {

Transform* FindChildByName(const Transform& root, std::string_view name, bool includeInactive) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform* c = root.GetChild(i);
    // Skips the whole branch, since nothing below an inactive object is active.
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (c->gameObject().name() == name) return c;
    if (Transform* deeper = FindChildByName(*c, name, includeInactive)) return deeper;
  }
  return nullptr;
}

}  // namespace engine
