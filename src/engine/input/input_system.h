#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_bindings.h"
#include "engine/input/input_call.h"
#include "engine/input/input_device.h"
#include "engine/input/input_event.h"
#include "engine/math/vector2.h"
#include "engine/ui/pointer_event.h"

namespace engine {

// Told when a bound action goes down (its first key or button pressed) and up
// (its last one released). The input service turns these into presses of the
// action's interface button.
class ActionSink {
 public:
  virtual ~ActionSink() = default;
  virtual void OnActionPressed(int actionIndex, const ActionBinding& action) = 0;
  virtual void OnActionReleased(int actionIndex, const ActionBinding& action) = 0;
};

// The names of the four axes.
inline constexpr std::string_view kAxisHorizontal = "Horizontal";  // joystick x, −1..1
inline constexpr std::string_view kAxisVertical = "Vertical";      // joystick y, −1..1
inline constexpr std::string_view kAxisLookHorizontal =
    "m_Horizontal";                                                  // look x, pixels this frame
inline constexpr std::string_view kAxisLookVertical = "m_Vertical";  // look y, pixels this frame

// The device state of one world, frame by frame. Events are queued as they
// come (window, tests, a scripted player) and all run at the start of the
// next frame, in order, so everything the game reads within one frame agrees.
//
// The joystick axes take, of the on-screen joystick, the left stick and the
// keys, whichever is pushed furthest (a scripted value overrides them all).
// The look axes add up the look pad, the mouse and the right stick: pixels of
// movement this frame.
class InputSystem {
 public:
  explicit InputSystem(InputBindings bindings = {});
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  const InputBindings& bindings() const { return bindings_; }
  // Replaces the bindings; actions held under the old ones are released first.
  void bindings(InputBindings b);

  // Fingers and the mouse's left button go to `pointers`; bound actions to
  // `actions`. Either may be none. The sinks must outlive their use here.
  void SetPointerSink(PointerSink* pointers) { pointers_ = pointers; }
  void SetActionSink(ActionSink* actions) { actions_ = actions; }

  // Queues an event for the next frame.
  void Push(const InputEvent& event);
  // Runs the queued events and works out this frame's axes. `unscaledDeltaTime`
  // is the real time since the previous frame (input keeps working while the
  // game is paused).
  void BeginFrame(float unscaledDeltaTime);

  // The on-screen controls report here while events are delivered.
  void SetTouchJoystick(Vector2 value) { touchJoystick_ = value; }
  void AddTouchLook(Vector2 pixels) { touchLook_ += pixels; }

  // The four axes by name; an unknown name reads 0 (and is logged once).
  // GetAxis eases key presses in and out; GetAxisRaw reads keys as −1, 0, 1.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  Vector2 joystick() const { return joystick_; }
  Vector2 joystickRaw() const { return joystickRaw_; }
  Vector2 look() const { return look_; }

  // Bound actions by name: held, went down this frame, went up this frame.
  bool GetAction(std::string_view name) const;
  bool GetActionDown(std::string_view name) const;
  bool GetActionUp(std::string_view name) const;
  bool GetKey(Key k) const { return keys_[Index(k)]; }
  bool GetKeyDown(Key k) const { return keysDown_[Index(k)]; }
  bool GetKeyUp(Key k) const { return keysUp_[Index(k)]; }
  Vector2 mousePosition() const { return mousePosition_; }
  // Fingers currently down.
  int touchCount() const { return static_cast<int>(fingers_.size()); }
  // The device of the last press or movement the player made (None before
  // any): a finger down or moving, a mouse button or motion, a key down, a pad
  // button down or a stick or trigger past the dead zone. Releases change
  // nothing, nor do scripted presses and axes.
  InputDevice lastDevice() const { return lastDevice_; }

  // For tests and a scripted player. A scripted axis holds its value (for the
  // look axes: pixels every frame) over every device until cleared.
  void SetScriptedAxis(std::string_view name, float value);
  void ClearScriptedAxis(std::string_view name);
  void ClearScriptedAxes();
  // Press and release an action as one of its keys would, at the next frame.
  void PressAction(std::string_view name);
  void ReleaseAction(std::string_view name);

  // A recorder: told of every event pushed and every scripted call, in the order they come,
  // before they take effect. None (the default) tells nobody. Must outlive its use here.
  void SetTap(InputTap* tap) { tap_ = tap; }
  // Hands a recorded call back in, as the call it records would.
  void Apply(const InputCall& call);

  // The system the `Input` statics read (the current world's), or none.
  static InputSystem* Current() { return current_; }
  static void SetCurrent(InputSystem* system) { current_ = system; }

 private:
  struct Pending {
    InputEvent event;
    int scriptedAction = -1;  // >= 0: a scripted press (down) or release of this action
    bool down = false;
  };
  struct Pad {
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
    std::bitset<static_cast<size_t>(GamepadButton::Count)> buttons;
  };

  static size_t Index(Key k) { return static_cast<size_t>(k); }
  void Handle(const InputEvent& e);
  void NoteDevice(const InputEvent& e);
  void HandleKey(Key k, bool down);
  void HandleMouseButton(const InputEvent& e, bool down);
  void HandlePadButton(int device, GamepadButton b, bool down);
  void HandlePadAxis(int device, GamepadAxis a, float v);
  void ReleaseEverything();
  // An action is held while any of its sources is: a code per key, mouse
  // button, pad button, and one for the script.
  void SourceChanged(int action, std::int64_t source, bool down);
  void SendPointer(PointerPhase phase, int id, Vector2 p);
  void Recompute(float dt);
  int ActionIndex(std::string_view name) const;
  const float* ScriptedAxis(std::string_view name) const;

  static InputSystem* current_;

  InputBindings bindings_;
  PointerSink* pointers_ = nullptr;
  ActionSink* actions_ = nullptr;
  void Tell(InputCall::Kind kind, std::string_view name = {}, float value = 0);
  std::vector<Pending> queue_;
  InputTap* tap_ = nullptr;

  std::bitset<static_cast<size_t>(Key::Count)> keys_, keysDown_, keysUp_;
  std::bitset<static_cast<size_t>(MouseButton::Count)> mouseButtons_;
  bool mousePointerDown_ = false;
  Vector2 mousePosition_;
  std::set<int> fingers_;
  std::map<int, Pad> pads_;
  InputDevice lastDevice_ = InputDevice::None;

  std::vector<std::vector<std::int64_t>> actionSources_;
  std::vector<char> actionDown_, actionUp_;

  Vector2 touchJoystick_, touchLook_, mouseLook_;
  Vector2 keyboardSmoothed_;
  Vector2 joystick_, joystickRaw_, look_;
  std::map<std::string, float, std::less<>> scripted_;
  mutable std::set<std::string, std::less<>> reportedUnknown_;
};

}  // namespace engine
