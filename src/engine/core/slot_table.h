#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace engine::detail {

// A table of values addressed by Handle<Tag>. A freed slot is reused by the
// next insert with its generation bumped, so a handle kept past its value
// misses instead of reaching the slot's next tenant. Values never move while
// others are added (a deque), so a reference taken before an insert stays good
// until its own slot is freed.
template <class Tag, class T>
class SlotTable {
 public:
  using Key = Handle<Tag>;

  Key Insert(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.value.emplace(std::move(value));
    ++count_;
    return {index, s.generation};
  }

  T* Find(Key key) {
    if (!key || key.index >= slots_.size()) return nullptr;
    Slot& s = slots_[key.index];
    return s.generation == key.generation && s.value ? &*s.value : nullptr;
  }
  const T* Find(Key key) const { return const_cast<SlotTable*>(this)->Find(key); }

  // Frees the slot and hands its value out; none for a stale key.
  std::optional<T> Take(Key key) {
    T* v = Find(key);
    if (!v) return std::nullopt;
    Slot& s = slots_[key.index];
    std::optional<T> out(std::move(*v));
    s.value.reset();
    if (++s.generation == 0) s.generation = 1;  // zero is never issued
    free_.push_back(key.index);
    --count_;
    return out;
  }

  std::size_t count() const { return count_; }

  template <class Fn>
  void ForEach(Fn&& fn) {
    for (Slot& s : slots_)
      if (s.value) fn(*s.value);
  }

 private:
  struct Slot {
    std::uint32_t generation = 1;
    std::optional<T> value;
  };
  std::deque<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t count_ = 0;
};

}  // namespace engine::detail
