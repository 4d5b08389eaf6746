// The input layer remembers which kind of device the player used last.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_system.h"

namespace engine {
namespace {

// One InputSystem lives through the whole table, so each row starts from the device the row before
// it left. Reordering or removing a row can change what the following rows expect.
TEST(InputLastDevice, FollowsTheLastPressOrMovementOfAnyDevice) {
  InputSystem input;
  EXPECT_EQ(input.lastDevice(), InputDevice::None);
  struct Step {
    const char* what;
    InputEvent event;
    InputDevice after;
  };
  // The two stick rows depend on the mouse row before them: a push of 0.1 stays inside the dead
  // zone and leaves Mouse in place, while -0.9 switches to Gamepad, so distance from rest counts,
  // not sign.
  const Step steps[] = {
      {"a key down", InputEvent::KeyDown(Key::E), InputDevice::Keyboard},
      {"its release changes nothing", InputEvent::KeyUp(Key::E), InputDevice::Keyboard},
      {"a finger down", InputEvent::TouchDown(1, {10, 10}), InputDevice::Touch},
      {"another key", InputEvent::KeyDown(Key::Space), InputDevice::Keyboard},
      {"a finger moving", InputEvent::TouchMove(1, {20, 10}), InputDevice::Touch},
      {"the finger up changes nothing", InputEvent::TouchUp(1, {20, 10}), InputDevice::Touch},
      {"the mouse moving", InputEvent::MouseMove({5, 5}, {1, 0}), InputDevice::Mouse},
      {"a pad stick inside the dead zone", InputEvent::PadAxis(GamepadAxis::LeftX, 0.1f),
       InputDevice::Mouse},
      {"a pad stick pushed", InputEvent::PadAxis(GamepadAxis::LeftX, -0.9f), InputDevice::Gamepad},
      {"a mouse button", InputEvent::MouseDown(MouseButton::Left, {5, 5}), InputDevice::Mouse},
      {"a pad button", InputEvent::PadButton(GamepadButton::South, true), InputDevice::Gamepad},
      {"the pad button up", InputEvent::PadButton(GamepadButton::South, false),
       InputDevice::Gamepad},
      {"focus lost changes nothing", InputEvent{}, InputDevice::Gamepad},
  };
  // Push only queues an event and BeginFrame works through the queue, so the device is read after
  // BeginFrame. One event per frame ties each result to a single row.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    input.Push(s.event);
    input.BeginFrame(0.1f);
    EXPECT_EQ(input.lastDevice(), s.after);
  }
}

// The second frame reverses the order of the first, touch then key against key then touch, so a
// fixed priority between device kinds could not pass both halves.
TEST(InputLastDevice, WithinOneFrameTheLastEventDecides) {
  InputSystem input;
  input.Push(InputEvent::TouchDown(0, {1, 1}));
  input.Push(InputEvent::KeyDown(Key::C));
  input.BeginFrame(0.1f);
  EXPECT_EQ(input.lastDevice(), InputDevice::Keyboard);
  input.Push(InputEvent::KeyDown(Key::E));
  input.Push(InputEvent::TouchDown(2, {1, 1}));
  input.BeginFrame(0.1f);
  EXPECT_EQ(input.lastDevice(), InputDevice::Touch);
}

TEST(InputLastDevice, ScriptedPressesAreNoDevice) {
  InputBindings b;
  b.actions.push_back({"Jump", {Key::Space}, {}, {GamepadButton::South}, {"JumpBtn"}});
  InputSystem input{b};
  // Jump is bound to a key and a pad button, yet pressing it by name reports neither device. The
  // scripted axis is set before the same frame, so both routes must leave lastDevice at None.
  input.PressAction("Jump");
  input.SetScriptedAxis("Horizontal", 1);
  input.BeginFrame(0.1f);
  EXPECT_EQ(input.lastDevice(), InputDevice::None);
}

}  // namespace
}  // namespace engine
