#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Base of everything that lives in the scene (game objects and components).
// Each object owns a slot in one process-wide table; the slot's generation
// grows when the object dies, which is how a Ref notices a stale target
// without ever touching freed memory.
class Object {
 public:
  virtual ~Object();

  // Unique among all objects created in this process.
  int GetInstanceID() const { return instanceId_; }

  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }

 protected:
  Object();
  // A copy is a new object with an identity of its own.
  Object(const Object&);
  Object& operator=(const Object&) = delete;

 private:
  void Claim();

  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  std::int32_t instanceId_ = 0;
};

namespace detail {

struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

std::vector<ObjectSlot>& ObjectSlots();

inline Object* ResolveSlot(std::uint32_t slot, std::uint32_t generation) {
  auto& slots = ObjectSlots();
  if (slot >= slots.size()) return nullptr;
  const ObjectSlot& s = slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

}  // namespace detail
}  // namespace engine
