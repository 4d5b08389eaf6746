#pragma once

#include <string_view>

#include "engine/input/input_device.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/math/vector2.h"

namespace engine {

// What game code reads of the player's input, and the door through which
// tests and a scripted player feed it. Reads the current world's input.
//
// Axes: "Horizontal" and "Vertical" are the joystick (−1..1 each, from the
// on-screen joystick, the left stick or the WASD and arrow keys);
// "m_Horizontal" and "m_Vertical" are the look pad (pixels of movement this
// frame, from a finger on the look pad, the mouse or the right stick).
struct Input {
  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName);

  // Bound actions (data/input.json): held, pressed this frame, released this frame.
  static bool GetButton(std::string_view actionName);
  static bool GetButtonDown(std::string_view actionName);
  static bool GetButtonUp(std::string_view actionName);
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static Vector2 mousePosition();
  static int touchCount();
  // The device of the player's last press or movement (see InputSystem).
  static InputDevice lastDevice();

  // Injection. Events run at the start of the next frame, like the window's.
  static void PushEvent(const InputEvent& event);
  // Holds an axis at `value` over every device until cleared.
  static void SetAxis(std::string_view axisName, float value);
  static void ClearAxis(std::string_view axisName);
  static void ClearAxes();
  // As if one of the action's keys went down or up: the action's interface
  // button is pressed exactly as a tap would press it.
  static void PressAction(std::string_view actionName);
  static void ReleaseAction(std::string_view actionName);
};

}  // namespace engine
