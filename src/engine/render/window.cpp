/*
 * Owns the SDL window, its OpenGL context and the open gamepads, and translates SDL events into
 * the engine's input events. Open builds everything in the order SDL needs, and the destructor
 * also cleans up a half-finished Open. PollEvents drains the queue, passing pad events to the Sdl
 * struct and touches to HandleFinger, while the small lookup functions turn SDL codes into engine
 * ones and return nothing for codes to be ignored. Mouse and touch positions are converted to
 * drawable pixels with y growing upwards before they are pushed.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/input/input.h"
#include "engine/input/input_event.h"

namespace engine {
namespace {

// The ranges work by offset, so the Key enumerators must run in the same order as SDL's scancodes:
// SDL_SCANCODE_D is 3 past A and gives Key::A + 3. Scancodes name physical positions, so the
// result does not change with the keyboard layout.
std::optional<Key> KeyOf(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Keypad1) + (s - SDL_SCANCODE_KP_1));
  switch (s) {
    // SDL numbers 0 after 9, on the digit row and on the keypad alike, so both zeros fall outside
    // the ranges above and need their own cases.
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_KP_0:
      return Key::Keypad0;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Enter;
    // Both Enter keys report the same Key; input cannot tell them apart.
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

// Extra buttons, such as the side ones, give nothing and PollEvents drops the event.
std::optional<MouseButton> ButtonOf(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// Face buttons are named by position rather than by letter: SDL's A is the bottom one, hence
// South.
std::optional<GamepadButton> PadButtonOf(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DPadRight;
    default:
      return std::nullopt;
  }
}

// Sticks read −1..1 with y up; SDL's y grows downwards. Triggers read 0..1.
std::optional<std::pair<GamepadAxis, float>> AxisOf(Uint8 axis, Sint16 raw) {
  // Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, and the clamp
  // brings it back.
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return std::pair{GamepadAxis::LeftX, v};
    case SDL_CONTROLLER_AXIS_LEFTY:
      // Negated so that up is positive: a stick pushed fully up reads -32768, v is -1 and the
      // result is 1.
      return std::pair{GamepadAxis::LeftY, -v};
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return std::pair{GamepadAxis::RightX, v};
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return std::pair{GamepadAxis::RightY, -v};
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      // Negative readings are cut to 0 to keep a trigger within 0..1.
      return std::pair{GamepadAxis::LeftTrigger, std::max(v, 0.0f)};
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return std::pair{GamepadAxis::RightTrigger, std::max(v, 0.0f)};
    default:
      return std::nullopt;
  }
}

}  // namespace

// Keeps the SDL handles out of the header. Each handle stays null, and subsystems 0, until its
// step in Open succeeds, which tells the destructor what to release. Pads are keyed by joystick
// instance id, the id that later pad events carry.
struct Window::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Uint32 subsystems = 0;
  std::map<SDL_JoystickID, SDL_GameController*> pads;

  // Window points to drawable pixels, y flipped to grow upwards.
  Vector2 ToPixels(float x, float y) const {
    // On a 1280x720 window with a 2560x1440 surface both scales are 2, so the point (10, 100)
    // becomes (20, 1440 - 200) = (20, 1240). The starting values and the max with 1 keep the
    // division away from zero.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    float sx = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
    return {x * sx, static_cast<float>(dh) - y * sy};
  }
  // A movement has no origin, so it is scaled like a position but y only changes sign: at scale 2,
  // dy = 5 becomes -10.
  Vector2 ScaleDelta(float dx, float dy) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {dx * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)),
            -dy * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1))};
  }

  // Pads come and go while the game runs; their axes and buttons go to input.
  void HandlePad(const SDL_Event& e) {
    switch (e.type) {
      // For this event `which` is a device index, while the other pad events carry an instance id.
      // The pad is therefore stored under the id asked from the opened joystick, or removal would
      // not find it.
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
          pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // A pad that was never opened here is not in the map, so its removal is ignored.
        if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
          SDL_GameControllerClose(it->second);
          pads.erase(it);
          Input::PushEvent(InputEvent::PadRemoved(e.cdevice.which));
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (auto a = AxisOf(e.caxis.axis, e.caxis.value))
          Input::PushEvent(InputEvent::PadAxis(a->first, a->second, e.caxis.which));
        break;
      // Relies on PollEvents passing only pad events: whatever is not handled above is read as a
      // button.
      default:  // a button
        if (auto b = PadButtonOf(e.cbutton.button))
          Input::PushEvent(
              InputEvent::PadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN, e.cbutton.which));
        break;
    }
  }
};

// Each early return destroys `w`, and ~Window releases whatever was created up to then, so the
// failure paths need no cleanup of their own.
Result<std::unique_ptr<Window>> Window::Open(const WindowSettings& settings) {
  std::unique_ptr<Window> w(new Window());
  w->sdl_ = std::make_unique<Sdl>();
  Sdl& s = *w->sdl_;
  // The mouse is the mouse; fingers are fingers (no events made up from the other).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // A hidden window takes no gamepads, so that subsystem is left out and no pad events arrive.
  s.subsystems = SDL_INIT_VIDEO | (settings.hidden ? 0u : SDL_INIT_GAMECONTROLLER);
  if (SDL_InitSubSystem(s.subsystems) != 0) {
    // Nothing was started, so the destructor must not quit these subsystems.
    s.subsystems = 0;
    return MakeError(std::string("cannot open a window: ") + SDL_GetError());
  }
  // SDL applies these attributes when it creates the window and context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
  if (!s.window) return MakeError(std::string("cannot open a window: ") + SDL_GetError());
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) return MakeError(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(s.window, s.context);
  // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent. A
  // hidden window does not wait for the screen, whatever vsync says.
  SDL_GL_SetSwapInterval(settings.vsync && !settings.hidden ? 1 : 0);
  w->fullscreen_ = settings.fullscreen;
  return w;
}

// Releases in reverse order of creation: the pads before their subsystem, the context before its
// window. SDL_Quit then shuts down all that is left of SDL in the process, not just this window's
// share.
Window::~Window() {
  if (!sdl_) return;
  for (auto& [id, pad] : sdl_->pads) SDL_GameControllerClose(pad);
  if (sdl_->context) SDL_GL_DeleteContext(sdl_->context);
  if (sdl_->window) SDL_DestroyWindow(sdl_->window);
  if (sdl_->subsystems) SDL_QuitSubSystem(sdl_->subsystems);
  SDL_Quit();
}

// Empties the whole queue even after a quit event, so input arriving in the same batch is still
// delivered before false is returned.
bool Window::PollEvents() {
  Sdl& s = *sdl_;
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          Input::PushEvent(InputEvent::LostFocus());
          // Forgetting the fingers makes HandleFinger ignore the rest of their gestures; only a
          // new touch is followed again.
          fingers_.clear();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // The system repeats a held key; dropping repeats gives one KeyDown per press and stops a
        // held F11 from flipping fullscreen back and forth.
        if (e.key.repeat) break;
        bool down = e.type == SDL_KEYDOWN;
        if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) ToggleFullscreen();
        if (down && e.key.keysym.scancode == SDL_SCANCODE_F1) overlayToggle_ = true;
        // F11 and F1 are not swallowed: KeyOf knows them, so input receives them too.
        if (auto k = KeyOf(e.key.keysym.scancode))
          Input::PushEvent(down ? InputEvent::KeyDown(*k) : InputEvent::KeyUp(*k));
        break;
      }
      case SDL_MOUSEMOTION:
        // A second guard beside the hints set in Open: a mouse event made from a touch would count
        // the finger twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::PushEvent(InputEvent::MouseMove(
            s.ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
            s.ScaleDelta(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)),
            SDL_GetRelativeMouseMode() == SDL_TRUE));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        auto b = ButtonOf(e.button.button);
        if (!b) break;
        Vector2 p = s.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // Relative mode means SDL hides and holds the cursor, so the event tells input whether the
        // mouse was captured at that moment.
        bool captured = SDL_GetRelativeMouseMode() == SDL_TRUE;
        Input::PushEvent(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(*b, p, captured)
                                                       : InputEvent::MouseUp(*b, p, captured));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        HandleFinger(e.type, e.tfinger);
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERAXISMOTION:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        s.HandlePad(e);
        break;
      default:
        break;
    }
  }
  return open;
}

void Window::HandleFinger(std::uint32_t type, const SDL_TouchFingerEvent& f) {
  // Touch positions are fractions of the window.
  int dw = drawableWidth(), dh = drawableHeight();
  // SDL measures y from the top, hence 1 - y: at 0.25 on a surface 720 pixels high, the finger is
  // at 540.
  Vector2 p{f.x * static_cast<float>(dw), (1 - f.y) * static_cast<float>(dh)};
  long long id = static_cast<long long>(f.fingerId);
  if (type == SDL_FINGERDOWN) {
    // Every touch gets the next number, even when SDL reuses a finger id, so two touches through
    // this window do not share one.
    fingers_[id] = nextFinger_++;
    Input::PushEvent(InputEvent::TouchDown(fingers_[id], p));
    return;
  }
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;  // went down before focus came back
  if (type == SDL_FINGERMOTION) {
    Input::PushEvent(InputEvent::TouchMove(it->second, p));
  } else {
    // Pushed before the erase, which would invalidate the iterator holding the id.
    Input::PushEvent(InputEvent::TouchUp(it->second, p));
    fingers_.erase(it);
  }
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(sdl_->window);
}

void Window::ToggleFullscreen() {
  // The window keeps its own flag and does not ask SDL, so every switch has to go through here for
  // fullscreen() to stay right.
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(sdl_->window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Asked from SDL on each call, so a resize or fullscreen switch shows without any cached size to
// update.
int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
  return h;
}

// Reading clears the request, so several F1 presses between two calls count as one.
bool Window::TakeOverlayToggle() {
  bool t = overlayToggle_;
  overlayToggle_ = false;
  return t;
}

}  // namespace engine
