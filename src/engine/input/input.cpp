/*
 * Forwards the static Input calls to an InputSystem, which Sys() looks up anew each time so that
 * the calls follow a change of world. With no system, queries answer zero, false or
 * InputDevice::None, and injected input is dropped rather than kept for later.
 */
#include "engine/input/input.h"

#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/input/input_system.h"

namespace engine {
namespace {

// The current world's input; without a world, whatever system was made current.
InputSystem* Sys() {
  // While a world exists its own system is used, even if another was made current. The fallback
  // may give null, hence the check in each function below.
  if (World* w = World::CurrentOrNull()) return &w->GetService<InputService>().system();
  return InputSystem::Current();
}

}  // namespace

float Input::GetAxis(std::string_view n) {
  return Sys() ? Sys()->GetAxis(n) : 0;
}
float Input::GetAxisRaw(std::string_view n) {
  return Sys() ? Sys()->GetAxisRaw(n) : 0;
}
// The && stops before a null system is used, so no system reads as not held.
bool Input::GetButton(std::string_view n) {
  return Sys() && Sys()->GetAction(n);
}
bool Input::GetButtonDown(std::string_view n) {
  return Sys() && Sys()->GetActionDown(n);
}
bool Input::GetButtonUp(std::string_view n) {
  return Sys() && Sys()->GetActionUp(n);
}
bool Input::GetKey(Key k) {
  return Sys() && Sys()->GetKey(k);
}
bool Input::GetKeyDown(Key k) {
  return Sys() && Sys()->GetKeyDown(k);
}
bool Input::GetKeyUp(Key k) {
  return Sys() && Sys()->GetKeyUp(k);
}
Vector2 Input::mousePosition() {
  return Sys() ? Sys()->mousePosition() : Vector2{};
}
int Input::touchCount() {
  return Sys() ? Sys()->touchCount() : 0;
}

InputDevice Input::lastDevice() {
  return Sys() ? Sys()->lastDevice() : InputDevice::None;
}
void Input::PushEvent(const InputEvent& e) {
  if (Sys()) Sys()->Push(e);
}
void Input::SetAxis(std::string_view n, float v) {
  if (Sys()) Sys()->SetScriptedAxis(n, v);
}
void Input::ClearAxis(std::string_view n) {
  if (Sys()) Sys()->ClearScriptedAxis(n);
}
void Input::ClearAxes() {
  if (Sys()) Sys()->ClearScriptedAxes();
}
void Input::PressAction(std::string_view n) {
  if (Sys()) Sys()->PressAction(n);
}
void Input::ReleaseAction(std::string_view n) {
  if (Sys()) Sys()->ReleaseAction(n);
}

}  // namespace engine
