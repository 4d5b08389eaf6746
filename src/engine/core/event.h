#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A static notification list: subscribers are (owner, method) pairs, added
// in OnEnable and removed with the same pair in OnDisable. A raise calls the
// subscribers present when it begins, in subscription order, even if one of
// them unsubscribes another meanwhile; with no subscribers it does nothing.
// A subscriber whose owner is an engine object and has been destroyed during
// the raise (DestroyImmediate, a scene load) is skipped: only the living keep
// the snapshot's promise.
template <class... Args>
class Event {
 public:
  template <class C>
  void Subscribe(C* owner, void (C::*method)(Args...)) {
    Subscriber s{owner, Key(method), [owner, method](Args... a) { (owner->*method)(a...); }};
    if constexpr (std::is_base_of_v<Object, C>) {
      const Object* o = owner;
      s.slot = o->slot();
      s.generation = o->generation();
    }
    subscribers_.push_back(std::move(s));
  }
  // For subscribers that are not members (tests, tools): `key` names it for Unsubscribe.
  void Subscribe(const void* key, std::function<void(Args...)> fn) {
    subscribers_.push_back({key, {}, std::move(fn)});
  }
  template <class C>
  void Unsubscribe(C* owner, void (C::*method)(Args...)) {
    Remove(owner, Key(method));
  }
  void Unsubscribe(const void* key) { Remove(key, {}); }

  void Raise(Args... args) const {
    if (subscribers_.empty()) return;
    std::vector<Subscriber> snapshot = subscribers_;
    for (const Subscriber& s : snapshot)
      if (s.Alive()) s.fn(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  void Clear() { subscribers_.clear(); }
  bool HasSubscribers() const { return !subscribers_.empty(); }
  std::size_t Count() const { return subscribers_.size(); }

 private:
  // Member-function pointers have no order or hash; their bytes name them.
  struct MethodKey {
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool operator==(const MethodKey& o) const {
      return std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
    }
  };
  template <class M>
  static MethodKey Key(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey::bytes));
    MethodKey k;
    std::memcpy(k.bytes, &method, sizeof(M));
    return k;
  }
  struct Subscriber {
    const void* owner;
    MethodKey method;
    std::function<void(Args...)> fn;
    // The owner's object slot, when the owner is an engine object.
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    bool Alive() const {
      return slot == UINT32_MAX || detail::ResolveSlot(slot, generation) != nullptr;
    }
  };
  // Removes the last matching subscription, as a delegate list would.
  void Remove(const void* owner, const MethodKey& method) {
    for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it) {
      if (it->owner == owner && it->method == method) {
        subscribers_.erase(std::next(it).base());
        return;
      }
    }
  }

  std::vector<Subscriber> subscribers_;
};

}  // namespace engine
