#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

// One call wired in scene data (an "editor event"): an operation, by its
// registered name, of a component on `target`. The argument is fixed in the
// data (an integer, a float, a string or two strings) or, when none is given,
// the event's own value for operations that take one.
//
// In scene data: {"target": "HUD/Mask", "component": "CanvasUIController",
// "operation": "ThrowButtonPress"}, with "int": 3, "float": 0.5,
// "string": "a" or "strings": ["a", "b"] for a fixed argument. Without
// "component" the first component of the target that has the operation is called.
//
// An object of the scene as the argument: "object": "Panel/Slot1" passes that
// game object, and with "objectComponent": "Image" its component of that
// registered type (the first one, derived types included). So one operation
// can serve many buttons and still know which one was pressed, wired in data.
struct PersistentCall {
  enum class Argument : std::uint8_t { EventValue, Int, Float, String, TwoStrings, Object };

  Ref<GameObject> target;
  std::string component;
  std::string operation;
  Argument argument = Argument::EventValue;
  int intArgument = 0;
  float floatArgument = 0;
  std::string stringArgument, stringArgument2;
  Ref<GameObject> objectArgument;
  std::string objectComponent;
};

namespace detail {
// Calls one wired operation with the event's value (if any). A destroyed
// target is skipped; a target without the operation is logged.
void InvokePersistentCall(const PersistentCall& call);
void InvokePersistentCall(const PersistentCall& call, int value);
void InvokePersistentCall(const PersistentCall& call, bool value);
void InvokePersistentCall(const PersistentCall& call, float value);
void InvokePersistentCall(const PersistentCall& call, const std::string& value);
void InvokePersistentCall(const PersistentCall& call, const std::string& a, const std::string& b);
}  // namespace detail

// An interface event (a button's click, a slider's change): the calls wired in
// scene data, then the listeners code added at run time, in that order.
// Scene data sets it as a list of calls; register such a field with
// engine/ui/ui_event_codec.h included.
//
// Copying an event (Instantiate) copies its wired calls only: run-time
// listeners belong to the code that added them to the original.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  // Names one run-time listener of this event. Listeners are numbered in the
  // order they were added and numbers are never reused, so every id is of
  // generation 1 and an id whose listener was removed simply matches nothing.
  using ListenerId = Handle<struct UiListenerTag>;

  UiEvent() = default;
  UiEvent(const UiEvent& o) : persistentCalls(o.persistentCalls) {}
  UiEvent& operator=(const UiEvent& o) {
    persistentCalls = o.persistentCalls;
    return *this;
  }

  ListenerId AddListener(Listener fn) { return Add(std::move(fn), nullptr); }
  // Skipped once `owner` is destroyed, so a listener that captures its owner
  // can never run on a dead one.
  ListenerId AddListener(Object& owner, Listener fn) { return Add(std::move(fn), &owner); }
  void RemoveListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (id && it->id == id.index) {
        listeners_.erase(it);
        return;
      }
  }
  // Removes the run-time listeners; the wired calls stay.
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Runs the wired calls, then the listeners present when the call began and
  // not removed meanwhile.
  void Invoke(Args... args) {
    std::vector<PersistentCall> calls = persistentCalls;
    for (const PersistentCall& c : calls) detail::InvokePersistentCall(c, args...);
    std::vector<Entry> snapshot = listeners_;
    for (Entry& e : snapshot) {
      if (!Present(e.id)) continue;
      if (e.owned && !e.owner) continue;
      e.fn(args...);
    }
  }

  std::vector<PersistentCall> persistentCalls;

 private:
  struct Entry {
    std::uint32_t id;
    bool owned;
    Ref<Object> owner;
    Listener fn;
  };
  ListenerId Add(Listener fn, Object* owner) {
    if (!fn) return {};
    std::uint32_t id = nextId_++;
    listeners_.push_back({id, owner != nullptr, Ref<Object>(owner), std::move(fn)});
    return {id, 1};
  }
  bool Present(std::uint32_t id) const {
    for (const Entry& e : listeners_)
      if (e.id == id) return true;
    return false;
  }

  std::vector<Entry> listeners_;
  std::uint32_t nextId_ = 1;
};

}  // namespace engine
