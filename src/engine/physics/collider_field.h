#pragma once

#include <cstddef>

namespace engine {

class Collider;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;

namespace detail {
// Tells the physics world that one of the collider's fields was written.
void ColliderFieldWritten(Collider& collider);
}  // namespace detail

// A collider's setting that tells its collider when it is written, so the physics world picks
// up the change at its next step without looking at every collider each step. It reads and is
// written like the value it holds: `box->size = {1, 2, 1}`, `Vector3 s = box->size`,
// `box->size->x`. It lives only inside its collider (copies come with the collider's own).
template <class T>
class ColliderField {
 public:
  ColliderField(Collider& owner, T value)
      : offset_(reinterpret_cast<const char*>(this) - reinterpret_cast<const char*>(&owner)),
        value_(value) {}

  ColliderField& operator=(const T& value) {
    value_ = value;
    detail::ColliderFieldWritten(owner());
    return *this;
  }
  ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }

  operator const T&() const { return value_; }  // NOLINT: reads as the value
  const T& value() const { return value_; }
  const T* operator->() const { return &value_; }
  bool operator==(const T& other) const { return value_ == other; }

 private:
  friend class Collider;
  friend class BoxCollider;
  friend class SphereCollider;
  friend class CapsuleCollider;
  // A copy sits at the same place in the copy of its collider, so the offset carries over.
  ColliderField(const ColliderField&) = default;

  Collider& owner() {
    return *reinterpret_cast<Collider*>(reinterpret_cast<char*>(this) - offset_);
  }

  std::ptrdiff_t offset_;
  T value_;
};

}  // namespace engine
