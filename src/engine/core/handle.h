#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Names one slot of a table owned by a service (a physics actor, a carving
// obstacle, a routine, a timer): the slot's index and the generation the slot
// had when the handle was made. A slot bumps its generation when it is freed,
// so a handle kept past its target reads as stale instead of reaching the
// slot's next tenant. Generation zero is never issued: a default handle is none.
// `Tag` keeps handles of different tables from being mixed up.
template <class Tag>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  bool operator==(const Handle&) const = default;
};

}  // namespace engine

template <class Tag>
struct std::hash<engine::Handle<Tag>> {
  std::size_t operator()(const engine::Handle<Tag>& h) const noexcept {
    return (static_cast<std::uint64_t>(h.generation) << 32) ^ h.index;
  }
};
