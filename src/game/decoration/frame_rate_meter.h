#pragma once

namespace game {

// Counts frames over windows of real time and gives the frames per second of
// the last full window, so that a display reads steadily instead of flickering
// with every frame's own length.
class FrameRateMeter {
 public:
  explicit FrameRateMeter(float windowSeconds = 0.5f) : window_(windowSeconds) {}

  // One frame of `seconds`; true when a window has just been completed and
  // framesPerSecond() has a new value.
  bool AddFrame(float seconds);
  // Whole frames per second of the last full window (0 before the first).
  int framesPerSecond() const { return fps_; }

 private:
  float window_;
  float elapsed_ = 0;
  int frames_ = 0;
  int fps_ = 0;
};

}  // namespace game
