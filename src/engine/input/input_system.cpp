/*
 * Turns queued device events and scripted calls into the axis values and action states that are
 * asked for by name. Push, PressAction and ReleaseAction only queue; BeginFrame clears the last
 * frame's flags, works through the queue and then has Recompute combine touch, pads, mouse and
 * keyboard into the axes. Each way of holding an action is a numbered source, and SourceChanged
 * tells the action sink only when the first source appears or the last one goes. Pointer events go
 * to a sink of their own. A tap, if set, hears calls as they are made, before their names are
 * checked, and Apply can make such a call again.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// Bases that keep the sources of an action apart: a key is 1048576 plus its index, a mouse button
// 2097152 plus its index. Scripts share one source, so pressing an action twice by script holds it
// only once.
constexpr std::int64_t kKeySource = 1 << 20;
constexpr std::int64_t kMouseSource = 2 << 20;
constexpr std::int64_t kScriptSource = 3 << 20;
constexpr std::int64_t kPadSource = std::int64_t{1} << 40;

// The button takes the low 8 bits and the device the bits above, so the same button on two pads
// gives two sources. Pad 2's buttons start at 2^40 + 512. Button values must stay below 256.
std::int64_t PadSource(int device, GamepadButton b) {
  return kPadSource + (static_cast<std::int64_t>(device) << 8) + static_cast<std::int64_t>(b);
}

template <class T>
bool Has(const std::vector<T>& v, T x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

float MoveTowards(float from, float to, float step) {
  if (std::fabs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

// Each side counts once, however many of its keys are held, so the result is -1, 0 or 1 and
// opposite keys cancel out.
float KeyAxis(const std::bitset<static_cast<size_t>(Key::Count)>& keys, const AxisKeys& a) {
  float v = 0;
  for (Key k : a.positive)
    if (keys[static_cast<size_t>(k)]) {
      v += 1;
      break;
    }
  for (Key k : a.negative)
    if (keys[static_cast<size_t>(k)]) {
      v -= 1;
      break;
    }
  return v;
}

// A key axis eased in and out, the way a thumb would push a stick.
float Smooth(float current, float target, float dt, const InputBindings& b) {
  if (target == 0) return MoveTowards(current, 0, b.keyboardGravity * dt);
  // With snapping, a change of direction starts from the middle: from -0.8 towards 1 with a step
  // of 0.3 the result is 0.3, without it -0.5.
  if (b.keyboardSnap && current * target < 0) current = 0;
  return MoveTowards(current, target, b.keyboardSensitivity * dt);
}

// A stick with its dead zone cut out and the rest stretched back to full range.
Vector2 DeadZoned(Vector2 v, float deadZone) {
  float m = v.magnitude();
  if (m <= deadZone) return {};
  // With a dead zone of 0.2, a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 in the same
  // direction. The cap brings a diagonal push of (1, 1), about 1.41 long, down to length 1.
  float scaled = std::min(1.0f, (m - deadZone) / (1 - deadZone));
  return v * (scaled / m);
}

// Picks one candidate whole instead of adding them up, so two devices used together are no faster
// than the stronger one. On a tie the earlier candidate wins.
Vector2 Longest(std::initializer_list<Vector2> candidates) {
  Vector2 best;
  for (Vector2 c : candidates)
    if (c.sqrMagnitude() > best.sqrMagnitude()) best = c;
  return best;
}

}  // namespace

InputSystem* InputSystem::current_ = nullptr;

InputSystem::InputSystem(InputBindings bindings) {
  this->bindings(std::move(bindings));
}

// Held actions are released under the old bindings first, since an index may mean another action
// afterwards. Key and button states stay: a key held across the change starts no action until it
// is pressed again, and its release finds no source to remove.
void InputSystem::bindings(InputBindings b) {
  for (size_t i = 0; i < actionSources_.size(); ++i)
    if (!actionSources_[i].empty()) {
      actionSources_[i].clear();
      if (actions_) actions_->OnActionReleased(static_cast<int>(i), bindings_.actions[i]);
    }
  bindings_ = std::move(b);
  actionSources_.assign(bindings_.actions.size(), {});
  actionDown_.assign(bindings_.actions.size(), 0);
  actionUp_.assign(bindings_.actions.size(), 0);
}

void InputSystem::Tell(InputCall::Kind kind, std::string_view name, float value) {
  if (!tap_) return;
  InputCall call;
  call.kind = kind;
  call.name = std::string(name);
  call.value = value;
  tap_->OnInput(call);
}

void InputSystem::Apply(const InputCall& call) {
  switch (call.kind) {
    case InputCall::Kind::Event:
      return Push(call.event);
    case InputCall::Kind::SetAxis:
      return SetScriptedAxis(call.name, call.value);
    case InputCall::Kind::ClearAxis:
      return ClearScriptedAxis(call.name);
    case InputCall::Kind::ClearAxes:
      return ClearScriptedAxes();
    case InputCall::Kind::PressAction:
      return PressAction(call.name);
    case InputCall::Kind::ReleaseAction:
      return ReleaseAction(call.name);
  }
}

void InputSystem::Push(const InputEvent& event) {
  if (tap_) {
    InputCall call;
    call.event = event;
    tap_->OnInput(call);
  }
  queue_.push_back({event});
}

// A key pressed and released within one batch sets both keysDown_ and keysUp_, although it ends up
// not held, so a quick tap between two frames is not lost.
void InputSystem::BeginFrame(float dt) {
  keysDown_.reset();
  keysUp_.reset();
  std::fill(actionDown_.begin(), actionDown_.end(), 0);
  std::fill(actionUp_.begin(), actionUp_.end(), 0);
  touchLook_ = {};
  mouseLook_ = {};
  // Events queued while these run (a handler pushing more) wait for the next frame.
  std::vector<Pending> batch;
  batch.swap(queue_);
  for (const Pending& p : batch) {
    if (p.scriptedAction >= 0) {
      // The index was looked up when the call was queued, and the bindings may have been replaced
      // by a shorter list since then.
      if (p.scriptedAction < static_cast<int>(actionSources_.size()))
        SourceChanged(p.scriptedAction, kScriptSource, p.down);
    } else {
      Handle(p.event);
    }
  }
  Recompute(dt);
}

// Presses and motion change the last device; releases, lost focus and the removal of a pad leave
// it as it was.
void InputSystem::NoteDevice(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
      lastDevice_ = InputDevice::Touch;
      break;
    case InputEventType::MouseDown:
    case InputEventType::MouseMove:
      lastDevice_ = InputDevice::Mouse;
      break;
    case InputEventType::KeyDown:
      if (e.key != Key::None) lastDevice_ = InputDevice::Keyboard;
      break;
    case InputEventType::GamepadButtonDown:
      lastDevice_ = InputDevice::Gamepad;
      break;
    case InputEventType::GamepadAxisMoved:
      // A resting stick drifts; only a push the dead zone lets through counts.
      if (std::fabs(e.value) > bindings_.gamepadDeadZone) lastDevice_ = InputDevice::Gamepad;
      break;
    default:
      break;
  }
}

void InputSystem::Handle(const InputEvent& e) {
  NoteDevice(e);
  switch (e.type) {
    case InputEventType::TouchDown:
      // A finger that is already down is cancelled first, so the sink does not get two downs in a
      // row for it.
      if (fingers_.count(e.finger)) SendPointer(PointerPhase::Cancel, e.finger, e.position);
      fingers_.insert(e.finger);
      SendPointer(PointerPhase::Down, e.finger, e.position);
      break;
    case InputEventType::TouchMove:
      if (fingers_.count(e.finger)) SendPointer(PointerPhase::Move, e.finger, e.position);
      break;
    case InputEventType::TouchUp:
      if (fingers_.erase(e.finger)) SendPointer(PointerPhase::Up, e.finger, e.position);
      break;
    case InputEventType::MouseDown:
      HandleMouseButton(e, true);
      break;
    case InputEventType::MouseUp:
      HandleMouseButton(e, false);
      break;
    case InputEventType::MouseMove:
      if (e.captured) {
        mouseLook_ += e.delta;
        break;
      }
      mousePosition_ = e.position;
      if (mouseButtons_[static_cast<size_t>(bindings_.lookMouseButton)]) mouseLook_ += e.delta;
      SendPointer(PointerPhase::Move, kMousePointerId, e.position);
      break;
    case InputEventType::KeyDown:
      HandleKey(e.key, true);
      break;
    case InputEventType::KeyUp:
      HandleKey(e.key, false);
      break;
    case InputEventType::GamepadAxisMoved:
      HandlePadAxis(e.device, e.axis, e.value);
      break;
    case InputEventType::GamepadButtonDown:
      HandlePadButton(e.device, e.gamepadButton, true);
      break;
    case InputEventType::GamepadButtonUp:
      HandlePadButton(e.device, e.gamepadButton, false);
      break;
    case InputEventType::GamepadRemoved: {
      auto it = pads_.find(e.device);
      if (it == pads_.end()) break;
      // The buttons are released one by one so that the actions they hold end; erasing the pad
      // alone would leave its sources in actionSources_.
      for (size_t b = 0; b < it->second.buttons.size(); ++b)
        if (it->second.buttons[b]) HandlePadButton(e.device, static_cast<GamepadButton>(b), false);
      pads_.erase(e.device);
      break;
    }
    case InputEventType::FocusLost:
      ReleaseEverything();
      break;
  }
}

void InputSystem::HandleKey(Key k, bool down) {
  if (k == Key::None || k >= Key::Count) return;
  size_t i = Index(k);
  if (keys_[i] == down) return;  // repeats and stray releases change nothing
  keys_[i] = down;
  (down ? keysDown_ : keysUp_)[i] = true;
  for (size_t a = 0; a < bindings_.actions.size(); ++a)
    if (Has(bindings_.actions[a].keys, k))
      SourceChanged(static_cast<int>(a), kKeySource + static_cast<std::int64_t>(i), down);
}

void InputSystem::HandleMouseButton(const InputEvent& e, bool down) {
  if (e.button >= MouseButton::Count) return;
  size_t i = static_cast<size_t>(e.button);
  if (!e.captured && e.button == MouseButton::Left) {
    mousePosition_ = e.position;
    // The pointer's state is kept apart from mouseButtons_, because a captured press sets the
    // latter without sending a pointer down.
    if (down != mousePointerDown_) {
      mousePointerDown_ = down;
      SendPointer(down ? PointerPhase::Down : PointerPhase::Up, kMousePointerId, e.position);
    }
  }
  if (mouseButtons_[i] == down) return;
  mouseButtons_[i] = down;
  // A captured mouse's buttons act as keys; releases always count, so a
  // button pressed while captured is not left held after the capture ends.
  if (down && !e.captured) return;
  for (size_t a = 0; a < bindings_.actions.size(); ++a)
    if (Has(bindings_.actions[a].mouseButtons, e.button))
      SourceChanged(static_cast<int>(a), kMouseSource + static_cast<std::int64_t>(i), down);
}

void InputSystem::HandlePadButton(int device, GamepadButton b, bool down) {
  if (b >= GamepadButton::Count) return;
  Pad& pad = pads_[device];
  size_t i = static_cast<size_t>(b);
  if (pad.buttons[i] == down) return;
  pad.buttons[i] = down;
  for (size_t a = 0; a < bindings_.actions.size(); ++a)
    if (Has(bindings_.actions[a].gamepadButtons, b))
      SourceChanged(static_cast<int>(a), PadSource(device, b), down);
}

void InputSystem::HandlePadAxis(int device, GamepadAxis a, float v) {
  // std::clamp lets a NaN through, and it would then spread into the joystick and look values.
  if (a >= GamepadAxis::Count || !std::isfinite(v)) return;
  Pad& pad = pads_[device];
  pad.axes[static_cast<size_t>(a)] = std::clamp(v, -1.0f, 1.0f);
  // Triggers double as buttons past half way.
  if (a == GamepadAxis::LeftTrigger) HandlePadButton(device, GamepadButton::LeftTrigger, v > 0.5f);
  if (a == GamepadAxis::RightTrigger)
    HandlePadButton(device, GamepadButton::RightTrigger, v > 0.5f);
}

// Ends fingers, mouse buttons, keys and scripted presses so that the sinks hear of it. Pads and
// scripted axes keep their state.
void InputSystem::ReleaseEverything() {
  std::vector<int> fingers(fingers_.begin(), fingers_.end());
  fingers_.clear();
  for (int f : fingers) SendPointer(PointerPhase::Cancel, f, {});
  if (mousePointerDown_) {
    mousePointerDown_ = false;
    SendPointer(PointerPhase::Cancel, kMousePointerId, mousePosition_);
  }
  for (size_t k = 0; k < keys_.size(); ++k)
    if (keys_[k]) HandleKey(static_cast<Key>(k), false);
  for (size_t b = 0; b < mouseButtons_.size(); ++b)
    if (mouseButtons_[b]) {
      // Marked as captured so that HandleMouseButton skips its pointer part: the pointer was
      // cancelled above and must not get an Up as well.
      InputEvent up = InputEvent::MouseUp(static_cast<MouseButton>(b), mousePosition_, true);
      HandleMouseButton(up, false);
    }
  for (size_t a = 0; a < actionSources_.size(); ++a)
    SourceChanged(static_cast<int>(a), kScriptSource, false);
}

// With a key and a pad button on the same action, the first press is reported, the second press
// and the first release are silent, and the last release is reported. The source list and the
// flags change before the sink is called, so a sink that asks for the action already sees its new
// state.
void InputSystem::SourceChanged(int action, std::int64_t source, bool down) {
  std::vector<std::int64_t>& held = actionSources_[action];
  auto it = std::find(held.begin(), held.end(), source);
  if (down) {
    if (it != held.end()) return;
    held.push_back(source);
    if (held.size() != 1) return;
    actionDown_[action] = 1;
    if (actions_) actions_->OnActionPressed(action, bindings_.actions[action]);
  } else {
    if (it == held.end()) return;
    held.erase(it);
    if (!held.empty()) return;
    actionUp_[action] = 1;
    if (actions_) actions_->OnActionReleased(action, bindings_.actions[action]);
  }
}

void InputSystem::SendPointer(PointerPhase phase, int id, Vector2 p) {
  if (pointers_) pointers_->OnPointer({phase, id, p});
}

void InputSystem::Recompute(float dt) {
  // Written as !(dt >= 0) so that a NaN is caught along with negative values. A dt of 0 leaves the
  // eased keys where they are.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  Vector2 keysRaw{KeyAxis(keys_, bindings_.horizontal), KeyAxis(keys_, bindings_.vertical)};
  keyboardSmoothed_ = {Smooth(keyboardSmoothed_.x, keysRaw.x, dt, bindings_),
                       Smooth(keyboardSmoothed_.y, keysRaw.y, dt, bindings_)};
  Vector2 leftStick, rightStick;
  for (const auto& [id, pad] : pads_) {
    Vector2 l = DeadZoned({pad.axes[0], pad.axes[1]}, bindings_.gamepadDeadZone);
    Vector2 r = DeadZoned({pad.axes[2], pad.axes[3]}, bindings_.gamepadDeadZone);
    if (l.sqrMagnitude() > leftStick.sqrMagnitude()) leftStick = l;
    if (r.sqrMagnitude() > rightStick.sqrMagnitude()) rightStick = r;
  }
  // The two joystick values differ only in the keys: at full strength at once here, eased in and
  // out in joystick_.
  joystickRaw_ = Longest({touchJoystick_, leftStick, keysRaw});
  joystick_ = Longest({touchJoystick_, leftStick, keyboardSmoothed_});
  // Finger and mouse motion are distances already covered, so time does not scale them. A stick
  // gives a speed: with a gamepadLookSpeed of 100, a full push and a dt of 0.02 it adds 2.
  look_ = touchLook_ * bindings_.touchLookScale + mouseLook_ * bindings_.mouseLookScale +
          rightStick * (bindings_.gamepadLookSpeed * dt);
}

const float* InputSystem::ScriptedAxis(std::string_view name) const {
  auto it = scripted_.find(name);
  return it == scripted_.end() ? nullptr : &it->second;
}

float InputSystem::GetAxis(std::string_view name) const {
  // Tests whether a scripted value exists, not how large it is, so a scripted 0 holds the axis
  // still against the devices.
  if (const float* s = ScriptedAxis(name)) return *s;
  if (name == kAxisHorizontal) return joystick_.x;
  if (name == kAxisVertical) return joystick_.y;
  if (name == kAxisLookHorizontal) return look_.x;
  if (name == kAxisLookVertical) return look_.y;
  // insert reports true only the first time, so an unknown name is not logged every frame.
  // SetScriptedAxis uses the same set.
  if (reportedUnknown_.insert(std::string(name)).second)
    Debug::Log("Input axis \"" + std::string(name) + "\" is not set up");
  return 0;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
  if (name == kAxisHorizontal && !ScriptedAxis(name)) return joystickRaw_.x;
  if (name == kAxisVertical && !ScriptedAxis(name)) return joystickRaw_.y;
  return GetAxis(name);
}

int InputSystem::ActionIndex(std::string_view name) const {
  for (size_t i = 0; i < bindings_.actions.size(); ++i)
    if (bindings_.actions[i].name == name) return static_cast<int>(i);
  return -1;
}

bool InputSystem::GetAction(std::string_view name) const {
  int i = ActionIndex(name);
  // Held means that at least one source is left now. After a press and a release in one batch this
  // is false, while GetActionDown and GetActionUp are both true.
  return i >= 0 && !actionSources_[i].empty();
}
bool InputSystem::GetActionDown(std::string_view name) const {
  int i = ActionIndex(name);
  return i >= 0 && actionDown_[i];
}
bool InputSystem::GetActionUp(std::string_view name) const {
  int i = ActionIndex(name);
  return i >= 0 && actionUp_[i];
}

void InputSystem::SetScriptedAxis(std::string_view name, float value) {
  Tell(InputCall::Kind::SetAxis, name, value);
  if (name != kAxisHorizontal && name != kAxisVertical && name != kAxisLookHorizontal &&
      name != kAxisLookVertical) {
    if (reportedUnknown_.insert(std::string(name)).second)
      Debug::Log("Input axis \"" + std::string(name) + "\" is not set up");
    return;
  }
  // Takes effect at the next GetAxis without waiting for BeginFrame, unlike a scripted press. A
  // value that is not finite is stored as 0.
  scripted_[std::string(name)] = std::isfinite(value) ? value : 0;
}

void InputSystem::ClearScriptedAxis(std::string_view name) {
  Tell(InputCall::Kind::ClearAxis, name);
  auto it = scripted_.find(name);
  if (it != scripted_.end()) scripted_.erase(it);
}

void InputSystem::ClearScriptedAxes() {
  Tell(InputCall::Kind::ClearAxes);
  scripted_.clear();
}

void InputSystem::PressAction(std::string_view name) {
  Tell(InputCall::Kind::PressAction, name);
  int i = ActionIndex(name);
  if (i < 0) {
    Debug::Log("Input action \"" + std::string(name) + "\" is not bound");
    return;
  }
  // Queued in call order with the device events, so a press and a release made before the same
  // BeginFrame still give a complete tap.
  queue_.push_back({{}, i, true});
}

void InputSystem::ReleaseAction(std::string_view name) {
  Tell(InputCall::Kind::ReleaseAction, name);
  int i = ActionIndex(name);
  // An unbound name is dropped without a log line, and releasing an action that no script holds
  // changes nothing in SourceChanged.
  if (i >= 0) queue_.push_back({{}, i, false});
}

}  // namespace engine
