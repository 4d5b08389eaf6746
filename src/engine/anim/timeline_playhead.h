#pragma once

namespace engine {

// Which clock moves a timeline. Full-screen panels stop game time (time scale
// 0) while they open, so their sequences run on unscaled time.
enum class DirectorUpdateMode { GameTime, UnscaledGameTime };

// What happens at the end. None: playback stops there (the last moment stays
// applied) and the player no longer counts as playing. Hold: the last moment
// is held and the player keeps playing until it is stopped. Loop: playback
// starts over from 0 until it is stopped (a flashing button). (Code that waits
// for a sequence to end wants None.)
enum class DirectorWrapMode { Hold, None, Loop };

// The time and play state of one timeline player, apart from what it plays:
// each Advance says which span of the timeline to evaluate.
class TimelinePlayhead {
 public:
  // The span [from, to] to evaluate after a step; one-off keys and markers
  // fire for times in (from, to], or [from, to] when includeFrom.
  struct Span {
    bool evaluate = false;  // nothing to do when false
    double from = 0, to = 0;
    bool includeFrom = false;
    bool finished = false;  // reached the end with wrap mode None: now stopped at time 0
    // Loop only: the step went past the end, so after this span (which ends at
    // the end) the start of the next pass is evaluated too: [0, loopTo].
    bool wrapped = false;
    double loopTo = 0;
  };

  // From a stop: start from time 0. From a pause: go on from where it stood.
  // While playing: nothing.
  void Play();
  void Pause();  // keeps the time
  void Stop();   // back to time 0, not playing
  bool playing() const { return playing_; }
  bool paused() const { return paused_; }
  double time() const { return time_; }
  // Moves the playhead without firing what lies between (clamped to 0..duration
  // on the next Advance).
  void time(double t);

  Span Advance(double deltaTime, double duration, DirectorWrapMode wrap);

 private:
  double time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool fresh_ = false;  // the next span is the first since Play from a stop
};

}  // namespace engine
