/*
 * Gives each object a slot in a shared table and a freshly counted id. Claim takes a freed slot
 * first and grows the table only when there is none; the destructor hands the slot back for the
 * next object.
 */
#include "engine/core/object.h"

namespace engine {
namespace {

std::vector<std::uint32_t>& FreeSlots() {
  static std::vector<std::uint32_t> free;
  return free;
}

std::int32_t NextInstanceId() {
  // Negative ids are left for nothing in particular; positive ones read better in logs.
  static std::int32_t next = 0;
  return ++next;
}

}  // namespace

namespace detail {
std::vector<ObjectSlot>& ObjectSlots() {
  static std::vector<ObjectSlot> slots;
  return slots;
}
}  // namespace detail

Object::Object() {
  Claim();
}

Object::Object(const Object&) {
  Claim();
}

void Object::Claim() {
  auto& slots = detail::ObjectSlots();
  auto& free = FreeSlots();
  if (!free.empty()) {
    slot_ = free.back();
    free.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[slot_].object = this;
  generation_ = slots[slot_].generation;
  instanceId_ = NextInstanceId();
}

Object::~Object() {
  auto& s = detail::ObjectSlots()[slot_];
  s.object = nullptr;
  // A Ref holding slot 3 at generation 0 resolves to null once this makes it 1, even after a new
  // object takes slot 3.
  ++s.generation;
  FreeSlots().push_back(slot_);
}

}  // namespace engine
