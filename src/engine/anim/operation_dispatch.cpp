/*
 * Turns an operation call from animation data into a call through the component registry, on one
 * component or on those of an object whose type has the operation. Both entry points first convert
 * the call to the registry's argument form.
 */
#include "engine/anim/operation_dispatch.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/data/registry.h"

namespace engine {

namespace {

OpArgs ToOpArgs(const OperationCall& call) {
  switch (call.argument) {
    case OperationCall::Argument::None:
      return {};
    case OperationCall::Argument::Int:
      return call.intValue;
    case OperationCall::Argument::Float:
      return call.floatValue;
    case OperationCall::Argument::String:
      return call.stringValue;
    case OperationCall::Argument::TwoStrings:
      return std::make_pair(call.stringValue, call.stringValue2);
  }
  return {};
}

bool HasOperation(const Component& component, const std::string& name) {
  const TypeInfo* type = Registry::Get().FindFor(component);
  return type && type->FindOp(name);
}

}  // namespace

bool CallOnComponent(Component& component, const OperationCall& call) {
  return CallOperation(component, call.operation, ToOpArgs(call));
}

// A component counts once its type has the operation, whatever CallOperation returns. Types
// without it are passed over first, so CallOperation is not tried on them.
int CallOnComponents(GameObject& object, const OperationCall& call) {
  int called = 0;
  OpArgs args = ToOpArgs(call);
  object.SendToComponents([&](Component& c) {
    if (!HasOperation(c, call.operation)) return;
    CallOperation(c, call.operation, args);
    ++called;
  });
  return called;
}

}  // namespace engine
