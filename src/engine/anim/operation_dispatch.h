#pragma once

#include "engine/anim/operation_call.h"

namespace engine {

class Component;
class GameObject;

// Animation events and timeline signals reach game code only through the
// component registry's named operations.

// Calls the operation on one component. False (and a line in the debug log)
// when its type has no such operation or the argument does not fit.
bool CallOnComponent(Component& component, const OperationCall& call);

// Calls the operation on every component of `object` whose type has it, in
// component order; components added meanwhile are not called. When none has
// it, logs "<what> \"<operation>\" has no receiver on \"<object>\"".
// Returns how many were called.
int CallOnComponents(GameObject& object, const OperationCall& call, const char* what);

}  // namespace engine
