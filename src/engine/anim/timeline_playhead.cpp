#include "engine/anim/timeline_playhead.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TimelinePlayhead::Play() {
  if (playing_) return;
  if (!paused_) {
    time_ = 0;
    fresh_ = true;
  }
  playing_ = true;
  paused_ = false;
}

void TimelinePlayhead::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void TimelinePlayhead::Stop() {
  playing_ = false;
  paused_ = false;
  fresh_ = false;
  time_ = 0;
}

void TimelinePlayhead::time(double t) {
  time_ = t > 0 ? t : 0;
  fresh_ = false;
}

TimelinePlayhead::Span TimelinePlayhead::Advance(double dt, double duration,
                                                 DirectorWrapMode wrap) {
  Span span;
  if (!playing_) return span;
  if (!(dt > 0)) dt = 0;
  double from = std::min(time_, duration);
  double to = std::min(from + dt, duration);
  if (wrap == DirectorWrapMode::Loop && duration > 0 && from + dt >= duration - 1e-6) {
    // Past the end: this span runs to the end, then the next pass begins. A
    // step longer than a whole pass skips the passes in between.
    span.evaluate = true;
    span.from = from;
    span.to = duration;
    span.includeFrom = fresh_;
    fresh_ = false;
    span.wrapped = true;
    span.loopTo = std::fmod(from + dt - duration, duration);
    if (span.loopTo < 1e-6) span.loopTo = 0;
    time_ = span.loopTo;
    return span;
  }
  span.evaluate = true;
  span.from = from;
  span.includeFrom = fresh_;
  fresh_ = false;
  // A microsecond short of the end is the end: the steps are sums of frame times.
  if (to >= duration - 1e-6) to = duration;
  span.to = to;
  time_ = to;
  if (to >= duration && wrap == DirectorWrapMode::None) {
    // Finished: the same state as after Stop (the last moment stays applied).
    span.finished = true;
    playing_ = false;
    paused_ = false;
    time_ = 0;
  }
  return span;
}

}  // namespace engine
