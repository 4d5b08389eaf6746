/*
 * Builds game objects and turns changes of their active state into component callbacks. Create,
 * Awaken and SetActive combine the object's own activeSelf_ with its parent's state and hand the
 * result to SetActiveInHierarchy, which calls the object's components first and then goes down to
 * the children. Callbacks may destroy or switch objects on the way, so that walk uses snapshots of
 * Refs and rechecks its state. Searches and destruction go through the current world.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

// Pops from the back, so the Transform, which CreateDormant attaches first, goes last.
GameObject::~GameObject() {
  // Components go before the object they point at.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  GameObject* go = CreateDormant(std::move(name));
  if (parent) go->transform_->SetParent(parent, false);
  // Cleared only after the parent is set: while it is true SetActiveInHierarchy returns at once,
  // so nothing wakes before the object has its place in the tree.
  go->dormant_ = false;
  bool parentActive = !parent || parent->gameObject().activeInHierarchy();
  go->SetActiveInHierarchy(go->activeSelf_ && parentActive);
  return go;
}

GameObject* GameObject::CreateDormant(std::string name) {
  World& w = World::Current();
  GameObject* go = w.AddObject(std::unique_ptr<GameObject>(new GameObject(w, std::move(name))));
  go->dormant_ = true;
  go->transform_ = go->AddComponent<Transform>();
  return go;
}

// Clears the flag on the whole tree before the first callback, because the walk down would skip a
// child that is still dormant. Called below a dormant root it wakes nothing, since the parent
// counts as inactive.
void GameObject::Awaken() {
  std::vector<GameObject*> tree;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    tree.push_back(g);
    for (Transform* child : g->transform_->children_) collect(&child->gameObject());
  };
  collect(this);
  for (GameObject* g : tree) g->dormant_ = false;
  Transform* parent = transform_->parent();
  bool parentActive = !parent || parent->gameObject().activeInHierarchy();
  SetActiveInHierarchy(activeSelf_ && parentActive);
}

int GameObject::scene() const {
  return transform_->root().gameObject().scene_;
}

void GameObject::layer(int value) {
  if (value < 0 || value > 31) {
    Debug::Log("Layer " + std::to_string(value) + " is out of range 0..31 on " + name_);
    return;
  }
  if (value == layer_) return;
  layer_ = value;
  // Services that mirror the object (its colliders) hear of it as they hear of a move.
  if (transform_ && transform_->watcher_) transform_->watcher_->TransformChanged(*transform_);
}

// Under an inactive parent, or while dormant, only activeSelf_ changes and no callback runs; the
// walk that later activates the parent, or Awaken, reads it then.
void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Transform* parent = transform_->parent();
  bool parentActive = !parent || parent->gameObject().activeInHierarchy();
  SetActiveInHierarchy(value && parentActive);
}

void GameObject::SetActiveInHierarchy(bool active) {
  if (dormant_ || destroying_ || refused_ || active == activeInHierarchy_) return;
  // Asked before the flag changes, so a refused object stays inactive and its children are not
  // reached.
  if (active && Refuse()) return;
  activeInHierarchy_ = active;
  Ref<GameObject> self(this);
  if (active) {
    WakeComponents();
  } else {
    std::vector<Ref<Component>> comps(components_.begin(), components_.end());
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      if (c->enableCalled_) {
        // Cleared before the call, so a nested deactivation from OnDisable cannot call it twice.
        c->enableCalled_ = false;
        c->OnDisable();
      }
      if (r) c->StopAllRoutines();
    }
  }
  // A callback may have destroyed this object or switched it back. In the second case the nested
  // call has already told the children, and going on would hand them the outdated state.
  if (!self || activeInHierarchy_ != active) return;
  std::vector<Ref<Transform>> children(transform_->children_.begin(), transform_->children_.end());
  for (auto& child : children)
    if (Transform* t = child.get()) {
      GameObject& g = t->gameObject();
      g.SetActiveInHierarchy(active && g.activeSelf_);
    }
}

bool GameObject::Refuse() {
  bool refused = false;
  for (const auto& c : components_)
    if (!c->awoken_ && c->RefusesObject()) refused = true;
  if (!refused) return false;
  // Not destroyed now: whoever is waking the object (a scene load,
  // Instantiate) may still hold it, so it goes at the end of the frame.
  refused_ = true;
  world_->ScheduleDestroy(this, 0);
  return true;
}

// Awake runs once in a component's life, even if it is disabled; OnEnable follows on each
// activation if it is enabled. A component attached during these callbacks is not in the snapshot,
// but Attach wakes it itself because activeInHierarchy_ is already true.
void GameObject::WakeComponents() {
  std::vector<Ref<Component>> comps(components_.begin(), components_.end());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (!activeInHierarchy_) return;  // Awake switched the object off
    if (r && c->enabled_ && !c->enableCalled_) {
      c->enableCalled_ = true;
      c->OnEnable();
    }
  }
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  world_->RegisterComponent(c);
  // Taken before the push, so it is the component's own position in starts_: with three waiting,
  // the new one gets 3.
  c->startIndex_ = static_cast<int>(world_->starts_.size());
  world_->starts_.push_back(c);
  if (activeInHierarchy_ && c->RefusesObject()) {
    // Added to an object that is awake: the others leave as on deactivation.
    SetActiveInHierarchy(false);
    // Set after the deactivation, which would return at once if refused_ were already true and
    // leave the other components without OnDisable.
    refused_ = true;
    world_->ScheduleDestroy(this, 0);
    return c;
  }
  if (activeInHierarchy_) {
    Ref<Component> alive(c);
    c->awoken_ = true;
    c->Awake();
    if (alive && c->enabled_ && activeInHierarchy_ && !c->enableCalled_) {
      c->enableCalled_ = true;
      c->OnEnable();
    }
  }
  return c;
}

GameObject* GameObject::Find(std::string_view name) {
  if (name.find('/') != std::string_view::npos) {
    // A path from a root object: "Canvas/Panel/Button".
    std::string_view rootName = name.substr(0, name.find('/'));
    if (rootName.empty()) {
      name.remove_prefix(1);
      rootName = name.substr(0, name.find('/'));
    }
    // Skips the root's name and its slash: "Canvas/Panel/Button" leaves "Panel/Button".
    std::string_view rest = name.substr(rootName.size() + 1);
    for (GameObject* go : World::Current().AllObjects()) {
      if (go->transform_->parent() || go->name_ != rootName || !go->activeInHierarchy_) continue;
      if (Transform* t = go->transform_->Find(rest); t && t->gameObject().activeInHierarchy())
        return &t->gameObject();
    }
    return nullptr;
  }
  for (GameObject* go : World::Current().AllObjects())
    if (go->activeInHierarchy_ && !go->destroying_ && go->name_ == name) return go;
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : World::Current().AllObjects())
    if (go->activeInHierarchy_ && !go->destroying_ && go->tag_ == tag) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : World::Current().AllObjects())
    if (go->activeInHierarchy_ && !go->destroying_ && go->tag_ == tag) out.push_back(go);
  return out;
}

void Destroy(Object* object, float delay) {
  if (object) World::Current().ScheduleDestroy(object, delay);
}

void DestroyImmediate(Object* object) {
  if (object) World::Current().DestroyNow(object);
}

void KeepAcrossScenes(GameObject* object) {
  if (!object) return;
  // scene() reads only the root's number, so marking the root keeps the whole tree, even when a
  // child is passed.
  GameObject& root = object->transform().root().gameObject();
  root.scene_ = World::kKeepAcrossScenes;
}

std::vector<GameObject*> AllGameObjects() {
  return World::Current().AllObjects();
}

}  // namespace engine
