/*
 * Copies an object tree in two passes and then wakes it. CopyTree builds dormant copies depth
 * first, recording each original and its copy in a RemapTable; only when the whole tree exists are
 * the component references redirected through that table. References to objects outside the tree
 * keep their targets.
 */
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/field_codec.h"

namespace engine {
namespace {

GameObject* CopyTree(const GameObject& original, RemapTable& map, std::vector<Component*>& copies) {
  GameObject* copy = GameObject::CreateDormant(original.name());
  copy->tag(original.tag());
  copy->layer(original.layer());
  copy->SetActive(original.activeSelf());
  const Transform& from = original.transform();
  Transform& to = copy->transform();
  to.localPosition(from.localPosition());
  to.localRotation(from.localRotation());
  to.localScale(from.localScale());
  map.Add(&original, copy);
  map.Add(&from, &to);
  for (const auto& c : original.components()) {
    // The new object already has its own transform, filled in and mapped above.
    if (c.get() == &from) continue;
    std::unique_ptr<Component> clone = c->Clone();
    // A component that cannot be cloned is left out of the map, so references to it keep pointing
    // at the original.
    if (!clone) {
      Debug::Log("Instantiate cannot copy a component of " + original.name());
      continue;
    }
    Component* attached = copy->Attach(std::move(clone));
    map.Add(c.get(), attached);
    copies.push_back(attached);
  }
  for (int i = 0; i < from.childCount(); ++i) {
    GameObject* child = CopyTree(from.GetChild(i)->gameObject(), map, copies);
    child->transform().SetParent(&to, false);
  }
  return copy;
}

// Copies with the pose set before the copy wakes, so Awake sees where it is.
GameObject* InstantiateAt(const GameObject& original, Transform* parent, const Vector3* position,
                          const Quaternion* rotation) {
  RemapTable map;
  std::vector<Component*> copies;
  GameObject* copy = CopyTree(original, map, copies);
  // Waits for the full map, since a component on the root may refer to the last child copied.
  for (Component* c : copies) RemapComponentFields(*c, map);
  if (parent) copy->transform().SetParent(parent, false);
  // Position and rotation come as a pair, both set or both null, so one test covers both.
  if (position) copy->transform().SetPositionAndRotation(*position, *rotation);
  copy->Awaken();
  return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateAt(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  return InstantiateAt(original, parent, &position, &rotation);
}

}  // namespace engine
