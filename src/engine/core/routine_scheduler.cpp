/*
 * Drives coroutines and timers from the world's frame. Start and the step methods go through
 * Resume, which runs a routine to its next wait; Enqueue then files it by the kind of wait, or
 * Finish removes it. Queue entries hold handles, not pointers, so one whose routine or timer has
 * ended is simply skipped when its turn comes. SetNow has to supply the frame and clocks before a
 * step, since entries are compared with them.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on.
  try {
    // Rethrows the exception being handled, only to sort it by type; both handlers swallow it, so
    // the coroutine goes on to its final suspend and Resume finds it done.
    throw;
  } catch (const std::exception& e) {
    Debug::Log(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Debug::Log("Routine ended by an exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace detail {
bool RoutineAwaitable::await_ready() const {
  World* w = World::CurrentOrNull();
  return !w || !w->scheduler().IsRunning(routine);
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  routines_.ForEach([](Entry& e) {
    if (e.coroutine) e.coroutine.destroy();
  });
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Coroutine c = routine.Release();
  if (!c) return {};
  Entry e;
  e.coroutine = c;
  e.owner = owner;
  RoutineHandle h = routines_.Insert(std::move(e));
  if (owner) owner->routines_.push_back(h);
  Resume(h);
  return h;  // IsRunning tells whether it ended before its first wait
}

void RoutineScheduler::Stop(RoutineHandle routine) {
  Entry* e = routines_.Find(routine);
  if (!e) return;
  if (e->running) {
    // A coroutine cannot be destroyed while it executes, so this only marks it; Resume calls
    // Finish once control comes back.
    e->stopped = true;
  } else {
    Finish(routine);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle routine) const {
  const Entry* e = routines_.Find(routine);
  return e && !e->stopped;
}

void RoutineScheduler::Resume(RoutineHandle routine) {
  Entry* found = routines_.Find(routine);
  if (!found || found->stopped) return;
  Entry& e = *found;  // stays put: the table never moves its values
  e.running = true;
  ++depth_;
  e.coroutine.resume();
  --depth_;
  e.running = false;
  if (e.stopped || e.coroutine.done()) {
    Finish(routine);
  } else {
    Enqueue(routine, e);
  }
  // Only the outermost Resume of a step wakes waiters. Outside a step they stay in ready_ until
  // the next RunFrame or RunEndOfFrame.
  if (depth_ == 0 && inStep_) ResumeReadyWaiters();
}

void RoutineScheduler::Enqueue(RoutineHandle routine, Entry& e) {
  RoutineWait& w = e.coroutine.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
      nextFrame_.push_back({routine, frame_});
      break;
    case RoutineWait::Kind::EndOfFrame:
      endOfFrame_.push_back(routine);
      break;
    case RoutineWait::Kind::Seconds:
      timed_.push({gameTime_ + w.seconds, seq_++, routine, frame_});
      break;
    case RoutineWait::Kind::RealSeconds:
      realTimed_.push({realTime_ + w.seconds, seq_++, routine, frame_});
      break;
    case RoutineWait::Kind::Until:
    case RoutineWait::Kind::While:
      conditions_.push_back({routine, frame_});
      break;
    case RoutineWait::Kind::Routine: {
      Entry* target = routines_.Find(w.routine);
      if (!target || target->stopped || w.routine == routine) {
        // In frame 7 this stamps 6, which passes RunFrame's q.frame < frame_ test; an ordinary
        // next-frame wait is stamped 7 and passes in frame 8. A routine waiting for itself also
        // lands here, as it would otherwise never wake.
        nextFrame_.push_back({routine, frame_ - 1});  // already over: go on this frame
      } else {
        target->waiters.push_back(routine);
      }
      break;
    }
  }
}

void RoutineScheduler::Finish(RoutineHandle routine) {
  // The entry leaves the table before the coroutine is destroyed, so destructors of its locals
  // that call back into the scheduler find a stale handle and not a half-destroyed routine.
  std::optional<Entry> taken = routines_.Take(routine);
  if (!taken) return;
  Entry& e = *taken;
  if (e.coroutine) e.coroutine.destroy();
  if (e.owner) std::erase(e.owner->routines_, routine);
  ready_.insert(ready_.end(), e.waiters.begin(), e.waiters.end());
}

void RoutineScheduler::ResumeReadyWaiters() {
  // Each Resume below ends by calling this again; the guard turns that into a no-op, and the loop
  // picks up the newly ready waiters without recursion.
  if (draining_) return;
  draining_ = true;
  while (!ready_.empty()) {
    std::vector<RoutineHandle> due;
    due.swap(ready_);
    for (RoutineHandle r : due) Resume(r);
  }
  draining_ = false;
}

void RoutineScheduler::RunFrame() {
  inStep_ = true;
  ResumeReadyWaiters();
  std::vector<Queued> due;
  // Swapped out first because resumed routines may wait again and append to nextFrame_ during the
  // loop.
  due.swap(nextFrame_);
  for (const Queued& q : due) {
    if (q.frame < frame_) {
      Resume(q.routine);
    } else {
      nextFrame_.push_back(q);
    }
  }
  RunTimedHeap(timed_, gameTime_);
  RunTimedHeap(realTimed_, realTime_);

  std::vector<Queued> waiting;
  waiting.swap(conditions_);
  for (const Queued& q : waiting) {
    Entry* e = routines_.Find(q.routine);
    if (!e || e->stopped) continue;
    const RoutineWait& w = e->coroutine.promise().wait;
    // A missing predicate counts as true: Until ends, While keeps waiting. The predicate is also
    // called in the frame the wait began, but its answer counts only from the next one.
    bool holds = w.predicate ? w.predicate() : true;
    bool over = w.kind == RoutineWait::Kind::Until ? holds : !holds;
    if (q.frame < frame_ && over) {
      Resume(q.routine);
    } else {
      conditions_.push_back(q);
    }
  }
  ResumeReadyWaiters();
  inStep_ = false;
}

void RoutineScheduler::RunTimedHeap(Heap<RoutineHandle>& heap, double now) {
  std::vector<Timed<RoutineHandle>> sameFrame;
  while (!heap.empty() && heap.top().time <= now) {
    Timed<RoutineHandle> t = heap.top();
    heap.pop();
    if (t.frame >= frame_) {
      // Seconds(0) begun in this frame is already due. Pushing it straight back would make it the
      // top again and the loop would never end, so it is held aside until the heap is done.
      sameFrame.push_back(t);
    } else {
      Resume(t.key);
    }
  }
  for (const auto& t : sameFrame) heap.push(t);
}

void RoutineScheduler::RunEndOfFrame() {
  inStep_ = true;
  ResumeReadyWaiters();
  std::vector<RoutineHandle> due;
  due.swap(endOfFrame_);
  for (RoutineHandle r : due) Resume(r);
  ResumeReadyWaiters();
  inStep_ = false;
}

TimerHandle RoutineScheduler::AddTimer(Component* owner, std::function<void()> fn, double delay,
                                       double interval) {
  TimerHandle h = timers_.Insert({std::move(fn), interval, owner});
  if (owner) owner->timers_.push_back(h);
  timerHeap_.push({gameTime_ + std::max(0.0, delay), seq_++, h, frame_});
  return h;
}

void RoutineScheduler::CancelTimer(TimerHandle timer) {
  std::optional<Timer> taken = timers_.Take(timer);
  if (taken && taken->owner) std::erase(taken->owner->timers_, timer);
}

void RoutineScheduler::RunTimers() {
  std::vector<Timed<TimerHandle>> again;
  while (!timerHeap_.empty() && timerHeap_.top().time <= gameTime_) {
    Timed<TimerHandle> t = timerHeap_.top();
    timerHeap_.pop();
    Timer* timer = timers_.Find(t.key);
    // CancelTimer leaves the heap entry behind; it is dropped here when its time comes.
    if (!timer) continue;
    if (t.frame >= frame_) {
      again.push_back(t);
      continue;
    }
    std::function<void()> fn = timer->fn;  // the call may cancel its own timer
    double interval = timer->interval;
    // A one-shot timer is removed before its call, so its handle is already stale inside fn.
    if (interval < 0) CancelTimer(t.key);
    fn();
    if (interval >= 0 && timers_.Find(t.key)) {
      // A repeating timer fires at most once a frame, however short its interval.
      again.push_back({std::max(t.time + interval, gameTime_ + 1e-9), seq_++, t.key, frame_});
    }
  }
  for (const auto& t : again) timerHeap_.push(t);
}

}  // namespace engine
