/*
 * Turns a call wired in data into a real operation on a live component. The InvokePersistentCall
 * overloads pack the event's value into one OpArgs and hand it to Call, which resolves the target
 * object, searches its components for the operation and chooses between the event's value and the
 * argument fixed in the data. The lookup goes by name through the Registry on each invocation, so
 * nothing found here is kept from one event to the next.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace engine {
namespace detail {
namespace {

// Whether `type` or one of its registered bases is called `name`.
bool IsOrDerivesFrom(const TypeInfo* type, const std::string& name) {
  // A null type gives false at once, which lets ObjectArgument pass on FindFor's result unchecked.
  while (type) {
    if (type->name == name) return true;
    type = type->base ? Registry::Get().Find(*type->base) : nullptr;
  }
  return false;
}

// The first component that passes the type filter and has the operation wins; one of the right
// type without it is passed over. `out` is written only on success.
const OpInfo* FindTarget(GameObject& go, const PersistentCall& call, Component*& out) {
  for (const auto& c : go.components()) {
    const TypeInfo* t = Registry::Get().FindFor(*c);
    if (!t) continue;
    if (!call.component.empty() && !IsOrDerivesFrom(t, call.component)) continue;
    if (const OpInfo* op = t->FindOp(call.operation)) {
      out = c.get();
      return op;
    }
  }
  return nullptr;
}

// The object a call passes: the named game object, or its component of the
// named type; none when it is gone (the operation then gets none).
Object* ObjectArgument(const PersistentCall& call) {
  GameObject* go = call.objectArgument.get();
  if (!go || call.objectComponent.empty()) return go;
  for (const auto& c : go->components())
    if (IsOrDerivesFrom(Registry::Get().FindFor(*c), call.objectComponent)) return c.get();
  return nullptr;
}

void Call(const PersistentCall& call, const OpArgs& eventValue) {
  GameObject* go = call.target.get();
  if (!go) return;
  Component* component = nullptr;
  const OpInfo* op = FindTarget(*go, call, component);
  if (!op) {
    Debug::Log("Editor event: no operation \"" + call.operation + "\" on \"" + go->name() + "\"" +
               (call.component.empty() ? "" : " (" + call.component + ")"));
    return;
  }
  OpArgs args;
  switch (call.argument) {
    case PersistentCall::Argument::EventValue:
      // An operation that takes nothing ignores the event's value.
      if (op->argIndex != 0) args = eventValue;
      break;
    // A fixed argument replaces the event's value; it is passed on whatever op->argIndex says.
    case PersistentCall::Argument::Int:
      args = call.intArgument;
      break;
    case PersistentCall::Argument::Float:
      args = call.floatArgument;
      break;
    case PersistentCall::Argument::String:
      args = call.stringArgument;
      break;
    case PersistentCall::Argument::TwoStrings:
      args = std::make_pair(call.stringArgument, call.stringArgument2);
      break;
    case PersistentCall::Argument::Object:
      args = ObjectArgument(call);
      break;
  }
  CallOperation(*component, call.operation, args);
}

}  // namespace

void InvokePersistentCall(const PersistentCall& c) {
  Call(c, {});
}
void InvokePersistentCall(const PersistentCall& c, int v) {
  Call(c, v);
}
void InvokePersistentCall(const PersistentCall& c, bool v) {
  // A bool is sent as the integer 1 or 0, so Call sees it just as it sees an int value.
  Call(c, v ? 1 : 0);
}
void InvokePersistentCall(const PersistentCall& c, float v) {
  Call(c, v);
}
void InvokePersistentCall(const PersistentCall& c, const std::string& v) {
  Call(c, v);
}
void InvokePersistentCall(const PersistentCall& c, const std::string& a, const std::string& b) {
  Call(c, std::make_pair(a, b));
}

}  // namespace detail
}  // namespace engine
