#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/result.h"

struct SDL_TouchFingerEvent;

namespace engine {

struct WindowSettings {
  std::string title = "Hushtown";
  int width = 1280, height = 720;  // in screen points; pixels on a high-DPI screen may be more
  bool hidden = false;             // a window never shown: screenshots, tests, benchmarks
  bool fullscreen = false;
  bool vsync = true;
};

// The game's window with its OpenGL 3.3 core context (SDL2). It hands the
// player's touch, mouse, keyboard and gamepad events to the input layer of
// the current world, with positions in drawable pixels (origin lower left).
// F11 switches fullscreen; F1 asks for the debug overlay.
class Window {
 public:
  // Opens the window and makes its context current; the error says why when
  // there is no display or no OpenGL 3.3.
  static Result<std::unique_ptr<Window>> Open(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Runs the waiting events. False once the player closed the window.
  bool PollEvents();
  void SwapBuffers();
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }

  // The size of the drawing surface in pixels.
  int drawableWidth() const;
  int drawableHeight() const;

  // Whether F1 was pressed since the last call.
  bool TakeOverlayToggle();

 private:
  Window() = default;
  // A finger's down, motion or up (an SDL event type and its touch record).
  void HandleFinger(std::uint32_t type, const SDL_TouchFingerEvent& finger);
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  bool fullscreen_ = false;
  bool overlayToggle_ = false;
  std::map<long long, int> fingers_;  // SDL finger id -> our small id
  int nextFinger_ = 0;
};

}  // namespace engine
