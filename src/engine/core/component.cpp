/*
 * Connects a component to its GameObject and, through it, to the World's scheduler. Changes of the
 * enabled flag become OnEnable and OnDisable calls, and routines and timers are started with this
 * component as their owner. Stopping, cancelling and the enabled calls accept a component without
 * an object; name, tag, transform and the Invoke calls need one.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// The frame hooks and the cloner depend on the type alone, so the copy can share them. List
// indexes and handles belong to the original and start afresh.
Component::Component(const Component& other)
    : Object(other),
      enabled_(other.enabled_),
      frameCallbacks_(other.frameCallbacks_),
      cloner_(other.cloner_) {}

Component::~Component() = default;

Transform& Component::transform() const {
  return gameObject_->transform();
}

void Component::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // On an inactive object just the flag changes, and no hook runs here.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
  // awoken_ keeps OnEnable from running ahead of Awake. enableCalled_ is set before the hook, so
  // an OnEnable that calls enabled(false) still gets its matching OnDisable.
  if (value && awoken_ && !enableCalled_) {
    enableCalled_ = true;
    OnEnable();
  } else if (!value && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

const std::string& Component::name() const {
  return gameObject_->name();
}
const std::string& Component::tag() const {
  return gameObject_->tag();
}
bool Component::CompareTag(const std::string& tag) const {
  return gameObject_->CompareTag(tag);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_) return {};
  // An inactive object runs no routines, as the routine would end at once anyway.
  if (!gameObject_->activeInHierarchy()) {
    Debug::Log("StartRoutine on " + gameObject_->name() +
               ": the object is inactive, so the routine does not run");
    return {};
  }
  return gameObject_->world().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (!handle || !gameObject_) return;
  // Only this component's own routines.
  if (std::find(routines_.begin(), routines_.end(), handle) != routines_.end())
    gameObject_->world().scheduler().Stop(handle);
}

void Component::StopAllRoutines() {
  if (!gameObject_) return;
  // Loops over a copy, so it stays valid if stopping a routine changes routines_.
  std::vector<RoutineHandle> handles = routines_;
  for (RoutineHandle h : handles) gameObject_->world().scheduler().Stop(h);
}

TimerHandle Component::Invoke(std::function<void()> fn, float delay) {
  return gameObject_->world().scheduler().AddTimer(this, std::move(fn), delay, -1);
}

// A negative interval is raised to 0, so it cannot pass for the -1 that Invoke sends.
TimerHandle Component::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
  return gameObject_->world().scheduler().AddTimer(this, std::move(fn), delay,
                                                   interval < 0 ? 0 : interval);
}

void Component::CancelInvoke(TimerHandle handle) {
  if (!handle || !gameObject_) return;
  // A handle that is not among this component's timers is ignored, as in StopRoutine.
  if (std::find(timers_.begin(), timers_.end(), handle) != timers_.end())
    gameObject_->world().scheduler().CancelTimer(handle);
}

void Component::CancelInvoke() {
  if (!gameObject_) return;
  std::vector<TimerHandle> handles = timers_;
  for (TimerHandle h : handles) gameObject_->world().scheduler().CancelTimer(h);
}

}  // namespace engine
