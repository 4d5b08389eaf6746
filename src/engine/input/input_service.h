#pragma once

#include <vector>

#include "engine/core/service.h"
#include "engine/input/input_system.h"
#include "engine/math/vector2.h"

namespace engine {

class World;
class UiService;

// The input of one world. At the input moment of every frame (before Update)
// it runs the queued device events: fingers and the mouse go to the
// interface's event system, keys and pads to the axes and the actions. A
// bound action presses its interface button through a virtual pointer at the
// button's centre, so a key is exactly a tap: a non-interactable button
// ignores it, and the game hears it only through the button's own events.
// Of the action's buttons the first one shown and uncovered at its centre
// takes the press (Pause: the HUD's pause button, or the open panel's
// Continue); when every one is covered, by the input blocker say, the key
// does nothing, as a tap there would reach none of them.
//
// The window hands its events over with Input::PushEvent.
//
// The bindings come from data/input.json; a missing or broken file is logged
// once and the built-in axis keys are used without actions.
class InputService : public Service, public ActionSink {
 public:
  static constexpr ServicePlace kPlace = ServicePlace::Input;
  explicit InputService(World& world);
  ~InputService() override;

  InputSystem& system() { return system_; }

  void OnInput() override;
  void OnSceneUnloaded() override;

  void OnActionPressed(int actionIndex, const ActionBinding& action) override;
  void OnActionReleased(int actionIndex, const ActionBinding& action) override;

 private:
  struct VirtualPress {
    bool down = false;
    Vector2 position;
  };

  UiService& ui_;
  InputSystem system_;
  std::vector<VirtualPress> presses_;
};

}  // namespace engine
