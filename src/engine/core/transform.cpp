/*
 * Keeps a tree of transforms that store local values and derives world values by recursing through
 * the parents. The value setters end in Touch, which stamps the transform from one shared counter
 * and tells the watchers in its subtree. World setters convert into the parent's space and hand
 * over to the local ones. Reparenting must keep parent_, the parent's children_ and the
 * watchedBelow_ counts up the chain in step, since those counts decide which subtrees hear of a
 * change.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Shared by all transforms, so a later change gets a larger stamp wherever in a chain it happens.
// With counters per object, a parent's change could hide behind a child's higher count.
std::uint64_t changeCounter = 0;

Vector3 Divide(Vector3 a, Vector3 b) {
  // A zero scale axis yields 0 instead of infinity: (2, 3, 4) by (2, 0, 4) gives (1, 0, 1).
  auto safe = [](float x, float y) { return y != 0 ? x / y : 0.0f; };
  return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

}  // namespace

// The hierarchy links belong to the original; the copy is placed by its maker.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::localPosition(Vector3 v) {
  if (!v.IsFinite()) {
    Debug::Log("Ignored a position that is not finite on " + gameObject().name());
    return;
  }
  localPosition_ = v;
  Touch();
}

void Transform::localRotation(Quaternion q) {
  if (!q.IsFinite()) {
    Debug::Log("Ignored a rotation that is not finite on " + gameObject().name());
    return;
  }
  localRotation_ = q.normalized();
  Touch();
}

void Transform::localScale(Vector3 v) {
  if (!v.IsFinite()) return;
  localScale_ = v;
  Touch();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotate, then move. Unrotated at (1, 0, 0) with scale 2, local (3, 0, 0) becomes
  // (7, 0, 0) in the parent's space.
  Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // The outermost parent is undone first, then the own steps in reverse: (7 - 1) / 2 = 3.
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  return Divide(Quaternion::Inverse(localRotation_) * (p - localPosition_), localScale_);
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::position(Vector3 v) {
  localPosition(parent_ ? parent_->InverseTransformPoint(v) : v);
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::rotation(Quaternion q) {
  localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  position(p);
  rotation(q);
}

void Transform::Translate(Vector3 delta, bool self) {
  position(position() + (self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, bool self) {
  Quaternion r = Quaternion::Euler(eulerDegrees);
  if (self) {
    localRotation(localRotation_ * r);
  } else {
    rotation(r * rotation());
  }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 dir = worldPoint - position();
  if (dir.sqrMagnitude() < 1e-12f) return;
  rotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make the walks up parent_ endless.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Debug::Log("Cannot parent " + gameObject().name() + " under its own child");
    return;
  }
  // Read before detaching, because these values depend on the old parent chain.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  // The whole subtree's watchers move with it; DetachFromParent has already taken them off the old
  // ancestors.
  CountWatched(parent_, watchedBelow_);
  if (worldPositionStays) {
    // Fields are written directly so that the single Touch below reports the finished pose once.
    localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = parent ? Quaternion::Inverse(parent->rotation()) * worldRot : worldRot;
    localScale_ = parent ? Divide(worldScale, parent->lossyScale()) : worldScale;
  }
  Touch();
  GameObject& go = gameObject();
  bool parentActive = !parent || parent->gameObject().activeInHierarchy();
  go.SetActiveInHierarchy(go.activeSelf() && parentActive);
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  CountWatched(parent_, -watchedBelow_);
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child with a matching name wins and the search does not back up: "Panel/Button"
    // looks for Button only in the first Panel. An empty path returns this transform.
    for (Transform* c : t->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal, so the upper limit means last: with three siblings, index 5 becomes
  // 2. The pose is unaffected, so no Touch follows.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(INT32_MAX);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::Touch() {
  stamp_ = ++changeCounter;
  if (watchedBelow_ > 0) TellWatchers();
}

void Transform::Watch(TransformWatcher* watcher) {
  // Counts change only between no watcher and some watcher; swapping one for another leaves them
  // alone.
  if ((watcher_ != nullptr) != (watcher != nullptr)) CountWatched(this, watcher ? 1 : -1);
  watcher_ = watcher;
}

void Transform::CountWatched(Transform* from, int delta) {
  if (delta == 0) return;
  for (Transform* t = from; t; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::TellWatchers() {
  if (watcher_) watcher_->TransformChanged(*this);
  for (Transform* child : children_)
    if (child->watchedBelow_ > 0) child->TellWatchers();
}

std::uint64_t Transform::changeCount() const {
  // The latest change anywhere up the chain; a reparent stamps the child itself.
  std::uint64_t latest = 0;
  // The child's own stamp matters after a move under a long unchanged parent: without it the
  // result could shrink.
  for (const Transform* t = this; t; t = t->parent_) latest = std::max(latest, t->stamp_);
  return latest;
}

}  // namespace engine
