#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

// A reference to an object that may be destroyed before the reference is.
// It reads as none once its target is gone: `if (ref)` is "if the object
// still exists". Keep a Ref, never a raw pointer, across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: a Ref is made from a pointer implicitly, like a pointer
    if (target) {
      const Object* o = target;
      slot_ = o->slot();
      generation_ = o->generation();
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const std::unique_ptr<U>& owner) : Ref(owner.get()) {}

  T* get() const {
    Object* o = detail::ResolveSlot(slot_, generation_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Two refs are equal when they name the same live object, or are both none.
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  std::uint32_t slot_ = UINT32_MAX;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
