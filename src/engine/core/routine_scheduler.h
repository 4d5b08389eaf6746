#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;
struct TimerHandle;

// Runs the world's routines and timers. Timed waits sit in heaps ordered by
// their wake time, so ten thousand sleeping routines cost nothing per frame;
// a wait never ends in the same frame it began.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs `routine` to its first wait at once; `owner` may be null (a routine
  // of no component, ended only by Stop or by finishing).
  RoutineHandle Start(Component* owner, Routine routine);
  // Ends a routine; one that is running ends at its next wait.
  void Stop(std::uint32_t id);
  bool IsRunning(std::uint32_t id) const;
  std::size_t count() const { return entries_.size(); }

  // The routine step of a frame: next-frame, timed and conditional waits.
  void RunFrame();
  void RunEndOfFrame();

  std::uint32_t AddTimer(Component* owner, std::function<void()> fn, double delay, double interval);
  void CancelTimer(std::uint32_t id);
  void RunTimers();

  // The clock readings the scheduler compares waits with; set by the world.
  void SetNow(int frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
  }

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner = nullptr;
    bool running = false;
    bool stopped = false;
    std::vector<std::uint32_t> waiters;
  };
  struct Queued {
    std::uint32_t id;
    int frame;
  };
  struct Timed {
    double time;
    std::uint64_t seq;
    std::uint32_t id;
    int frame;
    bool operator>(const Timed& o) const { return time != o.time ? time > o.time : seq > o.seq; }
  };
  using TimedHeap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;
  struct Timer {
    std::function<void()> fn;
    double interval;  // < 0: once
    Component* owner;
  };

  void Resume(std::uint32_t id);
  void Enqueue(std::uint32_t id, Entry& e);
  void Finish(std::uint32_t id);
  void RunTimedHeap(TimedHeap& heap, double now);

  std::unordered_map<std::uint32_t, Entry> entries_;
  std::uint32_t nextId_ = 1;
  std::uint64_t seq_ = 0;
  int frame_ = 0;
  double gameTime_ = 0, realTime_ = 0;
  std::vector<Queued> nextFrame_;
  std::vector<std::uint32_t> endOfFrame_;
  std::vector<Queued> conditions_;
  TimedHeap timed_, realTimed_;

  std::unordered_map<std::uint32_t, Timer> timers_;
  TimedHeap timerHeap_;
};

}  // namespace engine
