#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

namespace engine {

class World;

// A named thing in the scene with a tag, a layer, an active flag, a Transform
// (always its first component) and further components.
class GameObject : public Object {
 public:
  // Creates an active object in the active scene of the current world.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // An object that stays asleep (no Awake, no OnEnable, inactive in the
  // hierarchy) until Awaken is called on the root of its tree. Scene loading
  // and Instantiate build trees this way, so that every field and reference
  // is in place before the first callback.
  static GameObject* CreateDormant(std::string name);
  void Awaken();
  bool dormant() const { return dormant_; }
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }
  const std::string& tag() const { return tag_; }
  void tag(std::string value) { tag_ = std::move(value); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void layer(int value);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivating calls OnDisable down the hierarchy and ends the routines of
  // every component in it; activating wakes components that never woke.
  void SetActive(bool value);

  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  // Handle of the scene the object's root belongs to (see SceneManager).
  int scene() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Own object first, then the children depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Own object first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    detail_Prepare<T>(*c);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Attaches a component made elsewhere (scene loading, copies); wakes it if
  // the object is active.
  Component* Attach(std::unique_ptr<Component> component);

  // Calls `fn` on every component, for contact and animation notifications.
  // Components added or removed meanwhile are not visited.
  template <class Fn>
  void SendToComponents(Fn&& fn) {
    std::vector<Ref<Component>> snapshot(components_.begin(), components_.end());
    for (auto& r : snapshot)
      if (Component* c = r.get()) fn(*c);
  }

  // The first active object with this name, or none.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  bool destroyScheduled() const { return destroyScheduled_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend void KeepAcrossScenes(GameObject*);
  GameObject(World& world, std::string name);

  void SetActiveInHierarchy(bool active);
  void WakeComponents();
  bool Refuse();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyScheduled_ = false;
  bool destroying_ = false;
  bool dormant_ = false;
  bool refused_ = false;  // a component refused it: it never wakes again
  int scene_ = 0;
  int worldIndex_ = -1;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object or a component at the end of the frame (or after
// `delay` seconds of game time). Refs read as none from then on.
void Destroy(Object* object, float delay = 0);
// Destroys now; never call it on an object whose code is running.
void DestroyImmediate(Object* object);

// Copies an object with all its children, components and field values;
// references inside the copied tree point into the copy.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, Vector3 position,
                                                        Quaternion rotation,
                                                        Transform* parent = nullptr) {
  GameObject* copy = Instantiate(original.gameObject(), position, rotation, parent);
  return copy->GetComponent<T>();
}

// Keeps a root object (and its children) alive across scene loads.
void KeepAcrossScenes(GameObject* object);

// Every live object of the current world, in creation order.
std::vector<GameObject*> AllGameObjects();

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (GameObject* go : AllGameObjects()) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (GameObject* go : AllGameObjects()) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

// ---- templates that need both classes ----

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0; i < transform_->childCount(); ++i)
    if (T* t = transform_->GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive))
      return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (int i = 0; i < transform_->childCount(); ++i)
    for (T* t : transform_->GetChild(i)->gameObject().GetComponentsInChildren<T>(includeInactive))
      out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    const GameObject& go = t->gameObject();
    if (!includeInactive && !go.activeInHierarchy()) continue;
    if (T* c = go.GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
