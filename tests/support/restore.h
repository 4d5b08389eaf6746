#pragma once

#include <utility>

namespace testing_support {

// Puts a process-wide value back as it was when the test began. The game fills its hook tables
// from static initialisers, so a fixture that swaps entries for its own must hand the originals
// back rather than empty them: the next test in the same program needs the game's wiring.
template <class T>
class Restore {
 public:
  explicit Restore(T& value) : value_(value), saved_(value) {}
  ~Restore() { value_ = std::move(saved_); }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  T& value_;
  T saved_;
};

}  // namespace testing_support
