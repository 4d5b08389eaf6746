#include "engine/input/input_service.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace engine {
namespace {

InputBindings LoadShippedBindings() {
  InputBindings b;
  std::string error = LoadInputBindings(Application::dataPath() / "input.json", b);
  if (!error.empty()) Debug::Log(error);
  return b;
}

}  // namespace

InputService::InputService(World& world)
    : ui_(world.GetService<UiService>()), system_(LoadShippedBindings()) {
  system_.SetPointerSink(&ui_.eventSystem());
  system_.SetActionSink(this);
}

InputService::~InputService() {
  if (InputSystem::Current() == &system_) InputSystem::SetCurrent(nullptr);
}

void InputService::OnInput() {
  system_.BeginFrame(Time::unscaledDeltaTime());
}

void InputService::OnSceneUnloaded() {
  // The buttons the keys were holding went with the scene.
  for (VirtualPress& p : presses_) p.down = false;
}

void InputService::OnActionPressed(int index, const ActionBinding& action) {
  if (index < 0) return;
  if (presses_.size() <= static_cast<size_t>(index)) presses_.resize(index + 1);
  VirtualPress& p = presses_[index];
  if (p.down) return;
  // The first listed button that is shown and not covered by anything that
  // would take a tap at its centre: a closed panel's button (scaled to
  // nothing) or one under an open panel is passed over for the next.
  for (const std::string& name : action.buttons) {
    for (GameObject* button : ui_.FindElements(name)) {
      ElementGeometry g = RectTransformOf(*button).geometry();
      Vector2 centre = g.toScreen.Apply(g.rect.center());
      Graphic* top = ui_.Raycast(centre);
      if (!top || !top->transform().IsChildOf(button->transform())) continue;
      p.position = centre;
      p.down = true;
      ui_.eventSystem().OnPointer({PointerPhase::Down, VirtualPointerId(index), p.position});
      return;
    }
  }
}

void InputService::OnActionReleased(int index, const ActionBinding&) {
  if (index < 0 || presses_.size() <= static_cast<size_t>(index)) return;
  VirtualPress& p = presses_[index];
  if (!p.down) return;
  p.down = false;
  ui_.eventSystem().OnPointer({PointerPhase::Up, VirtualPointerId(index), p.position});
}

}  // namespace engine
