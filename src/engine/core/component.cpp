#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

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
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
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
  // An inactive object runs no routines, as the routine would end at once anyway.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return {};
  World& w = gameObject_->world();
  RoutineHandle h = w.scheduler().Start(this, std::move(routine));
  if (h && w.scheduler().IsRunning(h.id)) routines_.push_back(h.id);
  return h;
}

void Component::StopRoutine(RoutineHandle handle) {
  if (!handle || !gameObject_) return;
  // Only this component's own routines.
  for (std::uint32_t id : routines_)
    if (id == handle.id) {
      gameObject_->world().scheduler().Stop(id);
      return;
    }
}

void Component::StopAllRoutines() {
  if (!gameObject_) return;
  std::vector<std::uint32_t> ids = routines_;
  for (std::uint32_t id : ids) gameObject_->world().scheduler().Stop(id);
}

TimerHandle Component::Invoke(std::function<void()> fn, float delay) {
  std::uint32_t id = gameObject_->world().scheduler().AddTimer(this, std::move(fn), delay, -1);
  timers_.push_back(id);
  return {id};
}

TimerHandle Component::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
  std::uint32_t id = gameObject_->world().scheduler().AddTimer(this, std::move(fn), delay,
                                                               interval < 0 ? 0 : interval);
  timers_.push_back(id);
  return {id};
}

void Component::CancelInvoke(TimerHandle handle) {
  if (handle && gameObject_) gameObject_->world().scheduler().CancelTimer(handle.id);
}

void Component::CancelInvoke() {
  if (!gameObject_) return;
  std::vector<std::uint32_t> ids = timers_;
  for (std::uint32_t id : ids) gameObject_->world().scheduler().CancelTimer(id);
}

}  // namespace engine
