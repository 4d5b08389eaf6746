#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/slot_table.h"

namespace engine {

class Component;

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
  // of no component, ended only by Stop or by finishing). The owner knows the
  // routine before it runs, so stopping the owner's routines from inside the
  // first segment ends this one too.
  RoutineHandle Start(Component* owner, Routine routine);
  // Ends a routine; one that is running ends at its next wait.
  void Stop(RoutineHandle routine);
  bool IsRunning(RoutineHandle routine) const;
  std::size_t count() const { return routines_.count(); }
  // Delayed calls and repeating timers not yet run out or cancelled.
  std::size_t timerCount() const { return timers_.count(); }

  // The routine step of a frame: next-frame, timed and conditional waits.
  void RunFrame();
  void RunEndOfFrame();

  TimerHandle AddTimer(Component* owner, std::function<void()> fn, double delay, double interval);
  void CancelTimer(TimerHandle timer);
  void RunTimers();

  // The clock readings the scheduler compares waits with; set by the world.
  void SetNow(int frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
  }

 private:
  struct Entry {
    Routine::Coroutine coroutine;
    Component* owner = nullptr;
    bool running = false;
    bool stopped = false;
    std::vector<RoutineHandle> waiters;
  };
  struct Queued {
    RoutineHandle routine;
    int frame;
  };
  template <class Key>
  struct Timed {
    double time;
    std::uint64_t seq;
    Key key;
    int frame;
    bool operator>(const Timed& o) const { return time != o.time ? time > o.time : seq > o.seq; }
  };
  template <class Key>
  using Heap = std::priority_queue<Timed<Key>, std::vector<Timed<Key>>, std::greater<Timed<Key>>>;
  struct Timer {
    std::function<void()> fn;
    double interval;  // < 0: once
    Component* owner;
  };

  void Resume(RoutineHandle routine);
  void Enqueue(RoutineHandle routine, Entry& e);
  void Finish(RoutineHandle routine);
  void ResumeReadyWaiters();
  void RunTimedHeap(Heap<RoutineHandle>& heap, double now);

  detail::SlotTable<RoutineTag, Entry> routines_;
  std::uint64_t seq_ = 0;
  int frame_ = 0;
  double gameTime_ = 0, realTime_ = 0;
  std::vector<Queued> nextFrame_;
  std::vector<RoutineHandle> endOfFrame_;
  std::vector<Queued> conditions_;
  Heap<RoutineHandle> timed_, realTimed_;
  // Waiters of routines that ended, resumed at the scheduler's next safe
  // point (never inside the code that ended the routine: that may be the
  // waiter's own object going away).
  std::vector<RoutineHandle> ready_;
  int depth_ = 0;        // routines resuming, nested
  bool inStep_ = false;  // inside RunFrame or RunEndOfFrame
  bool draining_ = false;

  detail::SlotTable<TimerTag, Timer> timers_;
  Heap<TimerHandle> timerHeap_;
};

}  // namespace engine
