#pragma once

namespace engine {

// A member that a copy of its component does not take over: press, hover and
// drag state belong to the pointers of the original, not to an Instantiate'd
// copy, which starts at rest.
template <class T>
struct NotCopied {
  T value{};
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) {
    value = T{};
    return *this;
  }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
};

}  // namespace engine
