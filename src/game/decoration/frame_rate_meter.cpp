#include "game/decoration/frame_rate_meter.h"

#include <cmath>

namespace game {

bool FrameRateMeter::AddFrame(float seconds) {
  // A broken clock reading (negative, not a number) is no frame at all.
  if (!(seconds >= 0) || std::isinf(seconds)) return false;
  elapsed_ += seconds;
  ++frames_;
  if (elapsed_ < window_ || elapsed_ <= 0) return false;
  fps_ = static_cast<int>(std::lround(frames_ / elapsed_));
  elapsed_ = 0;
  frames_ = 0;
  return true;
}

}  // namespace game
