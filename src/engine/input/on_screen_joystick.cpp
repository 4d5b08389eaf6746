/*
 * Feeds the input system from two touch controls. Pointer events update each component's own
 * finger state; the joystick then reports its whole current value, while the look pad adds up the
 * pixels moved since the previous event. The joystick follows one pointer id, the look pad a list
 * of them.
 */
#include "engine/input/on_screen_joystick.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/input/input_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(OnScreenJoystick, "OnScreenJoystick") {
  t.Field("movementRange", &OnScreenJoystick::movementRange)
      .Field("deadZone", &OnScreenJoystick::deadZone)
      .Field("floating", &OnScreenJoystick::floating)
      .Field("knob", &OnScreenJoystick::knob);
}

ENGINE_REGISTER_COMPONENT(LookPad, "LookPad") {}

namespace {

InputSystem& InputOf(Component& c) {
  return c.gameObject().world().GetService<InputService>().system();
}

}  // namespace

float OnScreenJoystick::PixelsPerUnit() const {
  Canvas* canvas = gameObject().GetComponentInParent<Canvas>(true);
  // With no canvas above, one unit counts as one pixel.
  return canvas ? canvas->currentScaleFactor() : 1;
}

void OnScreenJoystick::OnPointerDown(PointerEventData& e) {
  if (held()) return;  // one thumb per stick
  state_->pointerId = e.pointerId;
  ElementGeometry g = RectTransformOf(gameObject()).geometry();
  Vector2 centre = floating ? e.position : g.toScreen.Apply(g.rect.center());
  // Settings are taken over at each press, so later field changes wait for the next one. A range
  // of 100 units at scale 2 becomes 200 pixels.
  state_->logic.settings() = {movementRange * PixelsPerUnit(), deadZone};
  state_->logic.Press(centre, e.position);
  Report();
}

void OnScreenJoystick::OnInitializePotentialDrag(PointerEventData& e) {
  e.useDragThreshold = false;
}

void OnScreenJoystick::OnDrag(PointerEventData& e) {
  if (e.pointerId != state_->pointerId) return;
  state_->logic.Drag(e.position);
  Report();
}

void OnScreenJoystick::OnPointerUp(PointerEventData& e) {
  if (e.pointerId != state_->pointerId) return;
  state_->pointerId = kNone;
  state_->logic.Release();
  Report();
}

void OnScreenJoystick::OnDisable() {
  // An idle stick must not report, because its zero would overwrite the value another stick has
  // set.
  if (!held() && !state_->logic.pressed()) return;
  state_->pointerId = kNone;
  state_->logic.Release();
  Report();
}

void OnScreenJoystick::Report() {
  InputOf(*this).SetTouchJoystick(state_->logic.value());
  // The offset is in pixels and is divided back into canvas units; it ignores the dead zone, so
  // the knob moves even while the value reads zero.
  if (RectTransform* k = knob.get())
    k->anchoredPosition = state_->logic.knobOffset() / PixelsPerUnit();
}

LookPadLogic* LookPad::Find(int id) {
  for (Finger& f : fingers_.value)
    if (f.id == id) return &f.logic;
  return nullptr;
}

void LookPad::OnPointerDown(PointerEventData& e) {
  // A repeated press of a known finger keeps its last position.
  if (Find(e.pointerId)) return;
  fingers_->push_back({e.pointerId, {}});
  fingers_->back().logic.Press(e.position);
}

void LookPad::OnInitializePotentialDrag(PointerEventData& e) {
  e.useDragThreshold = false;
}

void LookPad::OnDrag(PointerEventData& e) {
  if (LookPadLogic* f = Find(e.pointerId)) InputOf(*this).AddTouchLook(f->Drag(e.position));
}

void LookPad::OnPointerUp(PointerEventData& e) {
  LookPadLogic* f = Find(e.pointerId);
  if (!f) return;
  // This has to come before the erase, since f points into the list.
  InputOf(*this).AddTouchLook(f->Release(e.position));
  std::erase_if(fingers_.value, [&](const Finger& x) { return x.id == e.pointerId; });
}

void LookPad::OnDisable() {
  // Later drags and releases of these fingers find no entry and do nothing.
  fingers_->clear();
}

}  // namespace engine
