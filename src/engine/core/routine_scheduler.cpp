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

bool RoutineHandle::await_ready() const {
  World* w = World::CurrentOrNull();
  return !w || !w->scheduler().IsRunning(id);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& [id, e] : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::uint32_t id = nextId_++;
  Entry& e = entries_[id];
  e.handle = h;
  e.owner = owner;
  Resume(id);
  return {id};  // IsRunning tells whether it ended before its first wait
}

void RoutineScheduler::Stop(std::uint32_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  if (it->second.running) {
    it->second.stopped = true;
  } else {
    Finish(id);
  }
}

bool RoutineScheduler::IsRunning(std::uint32_t id) const {
  auto it = entries_.find(id);
  return it != entries_.end() && !it->second.stopped;
}

void RoutineScheduler::Resume(std::uint32_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end() || it->second.stopped) return;
  Entry& e = it->second;  // stays valid: map nodes never move
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.stopped || e.handle.done()) {
    Finish(id);
  } else {
    Enqueue(id, e);
  }
}

void RoutineScheduler::Enqueue(std::uint32_t id, Entry& e) {
  RoutineWait& w = e.handle.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
      nextFrame_.push_back({id, frame_});
      break;
    case RoutineWait::Kind::EndOfFrame:
      endOfFrame_.push_back(id);
      break;
    case RoutineWait::Kind::Seconds:
      timed_.push({gameTime_ + w.seconds, seq_++, id, frame_});
      break;
    case RoutineWait::Kind::RealSeconds:
      realTimed_.push({realTime_ + w.seconds, seq_++, id, frame_});
      break;
    case RoutineWait::Kind::Until:
    case RoutineWait::Kind::While:
      conditions_.push_back({id, frame_});
      break;
    case RoutineWait::Kind::Routine: {
      auto target = entries_.find(w.routine);
      if (target == entries_.end() || target->second.stopped || w.routine == id) {
        nextFrame_.push_back({id, frame_ - 1});  // already over: go on this frame
      } else {
        target->second.waiters.push_back(id);
      }
      break;
    }
  }
}

void RoutineScheduler::Finish(std::uint32_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  Entry e = std::move(it->second);
  entries_.erase(it);
  if (e.handle) e.handle.destroy();
  if (e.owner) {
    auto& owned = e.owner->routines_;
    owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
  }
  for (std::uint32_t w : e.waiters) Resume(w);
}

void RoutineScheduler::RunFrame() {
  std::vector<Queued> due;
  due.swap(nextFrame_);
  for (const Queued& q : due) {
    if (q.frame < frame_) {
      Resume(q.id);
    } else {
      nextFrame_.push_back(q);
    }
  }
  RunTimedHeap(timed_, gameTime_);
  RunTimedHeap(realTimed_, realTime_);

  std::vector<Queued> waiting;
  waiting.swap(conditions_);
  for (const Queued& q : waiting) {
    auto it = entries_.find(q.id);
    if (it == entries_.end() || it->second.stopped) continue;
    const RoutineWait& w = it->second.handle.promise().wait;
    bool holds = w.predicate ? w.predicate() : true;
    bool over = w.kind == RoutineWait::Kind::Until ? holds : !holds;
    if (q.frame < frame_ && over) {
      Resume(q.id);
    } else {
      conditions_.push_back(q);
    }
  }
}

void RoutineScheduler::RunTimedHeap(TimedHeap& heap, double now) {
  std::vector<Timed> sameFrame;
  while (!heap.empty() && heap.top().time <= now) {
    Timed t = heap.top();
    heap.pop();
    if (t.frame >= frame_) {
      sameFrame.push_back(t);
    } else {
      Resume(t.id);
    }
  }
  for (const Timed& t : sameFrame) heap.push(t);
}

void RoutineScheduler::RunEndOfFrame() {
  std::vector<std::uint32_t> due;
  due.swap(endOfFrame_);
  for (std::uint32_t id : due) Resume(id);
}

std::uint32_t RoutineScheduler::AddTimer(Component* owner, std::function<void()> fn, double delay,
                                         double interval) {
  std::uint32_t id = nextId_++;
  timers_[id] = {std::move(fn), interval, owner};
  timerHeap_.push({gameTime_ + std::max(0.0, delay), seq_++, id, frame_});
  return id;
}

void RoutineScheduler::CancelTimer(std::uint32_t id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (it->second.owner) {
    auto& owned = it->second.owner->timers_;
    owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
  }
  timers_.erase(it);
}

void RoutineScheduler::RunTimers() {
  std::vector<Timed> again;
  while (!timerHeap_.empty() && timerHeap_.top().time <= gameTime_) {
    Timed t = timerHeap_.top();
    timerHeap_.pop();
    auto it = timers_.find(t.id);
    if (it == timers_.end()) continue;
    if (t.frame >= frame_) {
      again.push_back(t);
      continue;
    }
    std::function<void()> fn = it->second.fn;  // the call may cancel its own timer
    double interval = it->second.interval;
    if (interval < 0) CancelTimer(t.id);
    fn();
    if (interval >= 0 && timers_.count(t.id)) {
      // A repeating timer fires at most once a frame, however short its interval.
      again.push_back({std::max(t.time + interval, gameTime_ + 1e-9), seq_++, t.id, frame_});
    }
  }
  for (const Timed& t : again) timerHeap_.push(t);
}

}  // namespace engine
