#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class Transform;

// Told when a watched transform's world pose changes (its own values, an
// ancestor's, a reparenting) or its object's layer does; see Transform::Watch.
class TransformWatcher {
 public:
  virtual void TransformChanged(Transform& transform) = 0;

 protected:
  ~TransformWatcher() = default;
};

// Position, rotation and scale of an object, relative to its parent, and the
// object hierarchy itself (ordered children). World values are worked out on
// demand from the chain of parents; the hierarchies of this game are shallow.
class Transform : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  Vector3 localPosition() const { return localPosition_; }
  void localPosition(Vector3 v);
  Quaternion localRotation() const { return localRotation_; }
  void localRotation(Quaternion q);
  Vector3 localScale() const { return localScale_; }
  void localScale(Vector3 v);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void localEulerAngles(Vector3 e) { localRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void position(Vector3 v);
  Quaternion rotation() const;
  void rotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void eulerAngles(Vector3 e) { rotation(Quaternion::Euler(e)); }
  // Product of the scales up the chain (exact without rotated non-uniform scales).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void forward(Vector3 dir) { rotation(Quaternion::LookRotation(dir)); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const {
    return Quaternion::Inverse(rotation()) * world;
  }
  // Moves by `delta` in world space (or in own space when `self` is true).
  void Translate(Vector3 delta, bool self = false);
  // Turns by Euler angles in own space (or world space when `self` is false).
  void Rotate(Vector3 eulerDegrees, bool self = true);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

  Transform* parent() const { return parent_; }
  void parent(Transform* p) { SetParent(p, true); }
  // Reparents; with `worldPositionStays` the world pose is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // A descendant by relative path ("Panel/Button"), or none.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;

  // Grows whenever this transform or one of its ancestors changes, so that
  // services can resync their copies of world poses only when needed.
  std::uint64_t changeCount() const;

  // Lets one service hear of every change to this transform (see TransformWatcher), so that
  // it need not look at every transform it mirrors each step. Watch(nullptr) stops it.
  void Watch(TransformWatcher* watcher);

 private:
  friend class GameObject;
  friend class World;
  void Touch();
  void DetachFromParent();
  // Adds `delta` watched transforms to the counts from `from` up the chain.
  static void CountWatched(Transform* from, int delta);
  void TellWatchers();

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t stamp_ = 0;  // the process-wide change counter at this transform's last change
  TransformWatcher* watcher_ = nullptr;
  int watchedBelow_ = 0;  // watched transforms in this subtree, this one included
};

}  // namespace engine
