#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/handle.h"

namespace engine {

class Component;

// Names a running routine (Component::StartRoutine). `co_await handle` inside
// another routine waits until it ends.
using RoutineHandle = Handle<struct RoutineTag>;
// Names a delayed or repeating call (Component::Invoke).
using TimerHandle = Handle<struct TimerTag>;

// What a suspended routine is waiting for. Set by the awaitables below; read
// by the world's scheduler when the routine suspends.
struct RoutineWait {
  enum class Kind : std::uint8_t {
    NextFrame,
    EndOfFrame,
    Seconds,
    RealSeconds,
    Until,
    While,
    Routine
  };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
  std::function<bool()> predicate;
  RoutineHandle routine;

  RoutineWait() = default;
  explicit RoutineWait(Kind k, double s = 0, std::function<bool()> p = {}, RoutineHandle r = {})
      : kind(k), seconds(s), predicate(std::move(p)), routine(r) {}
};

// A timed routine: a coroutine run by the world on behalf of a component.
//   Routine Blink() { while (true) { Toggle(); co_await Wait::Seconds(0.5f); } }
// Start it with Component::StartRoutine; it does nothing until started.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Coroutine = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Coroutine h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Coroutine Release() {
    Coroutine h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Coroutine handle_;
};

namespace detail {
struct RoutineAwaitable {
  RoutineHandle routine;
  bool await_ready() const;
  void await_suspend(Routine::Coroutine h) const {
    h.promise().wait = RoutineWait(RoutineWait::Kind::Routine, 0, {}, routine);
  }
  void await_resume() const {}
};

template <class F>
concept OwnsNothing = std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

struct WaitAwaitable {
  RoutineWait wait;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Coroutine h) { h.promise().wait = std::move(wait); }
  void await_resume() const {}
};
}  // namespace detail

// `co_await handle`: waits until that routine ends (at once if it has).
inline detail::RoutineAwaitable operator co_await(RoutineHandle routine) {
  return {routine};
}

// The things a routine can wait for.
struct Wait {
  // Until the routine step of the next frame.
  static detail::WaitAwaitable NextFrame() { return {RoutineWait(RoutineWait::Kind::NextFrame)}; }
  // Until this frame has been drawn.
  static detail::WaitAwaitable EndOfFrame() { return {RoutineWait(RoutineWait::Kind::EndOfFrame)}; }
  // Seconds of game time: stands still while the time scale is 0.
  static detail::WaitAwaitable Seconds(double s) {
    return {RoutineWait(RoutineWait::Kind::Seconds, s)};
  }
  // Seconds of real time: runs on while the game is paused.
  static detail::WaitAwaitable RealSeconds(double s) {
    return {RoutineWait(RoutineWait::Kind::RealSeconds, s)};
  }
  // Until the predicate holds (checked once a frame). The predicate must own
  // nothing (capture `this`, pointers, references, Refs): our compiler destroys
  // a temporary in a `co_await` expression twice, which releases an owning
  // capture (a shared pointer, a string) once too often.
  template <class F>
  requires detail::OwnsNothing<F>
  static detail::WaitAwaitable Until(F&& p) {
    return {RoutineWait(RoutineWait::Kind::Until, 0, std::function<bool()>(std::forward<F>(p)))};
  }
  // While the predicate holds (checked once a frame); the same rule.
  template <class F>
  requires detail::OwnsNothing<F>
  static detail::WaitAwaitable While(F&& p) {
    return {RoutineWait(RoutineWait::Kind::While, 0, std::function<bool()>(std::forward<F>(p)))};
  }
};

}  // namespace engine
