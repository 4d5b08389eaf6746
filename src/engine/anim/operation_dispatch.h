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
// component order; components added meanwhile are not called. Returns how
// many were called (the caller reports none, once: events repeat every loop).
int CallOnComponents(GameObject& object, const OperationCall& call);

}  // namespace engine
