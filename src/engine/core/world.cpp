#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

World* World::current_ = nullptr;

World::World(WorldOptions options) : clock_(std::move(options.clock)) {
  if (!clock_) clock_ = std::make_unique<FixedStepClock>(1.0 / 60.0);
  activeScene_ = 1;
  current_ = this;
}

World::~World() {
  // Tear the objects down with their callbacks, as a scene unload would,
  // then drop the services that the components may still talk to.
  World* previous = current_;
  current_ = this;
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i] && !objects_[i]->transform().parent()) DestroyNow(objects_[i].get());
  objects_.clear();
  services_.clear();
  serviceIndex_.clear();
  current_ = previous == this ? nullptr : previous;
}

World& World::Current() {
  assert(current_ && "no world is current");
  return *current_;
}

void World::AddService(std::unique_ptr<Service> service, ServicePlace place) {
  // After the last of its place: creation order breaks ties only within one place.
  auto at = std::upper_bound(services_.begin(), services_.end(), place,
                             [](ServicePlace p, const PlacedService& s) { return p < s.place; });
  size_t index = static_cast<size_t>(at - services_.begin());
  services_.insert(at, PlacedService{place, std::move(service)});
  // Made by another service during a pass: keep the pass at the service that
  // runs; the new one runs in this pass if its place is still to come.
  if (servicePass_ != SIZE_MAX && index <= servicePass_) ++servicePass_;
}

void World::ForEachService(const std::function<void(Service&)>& fn) {
  // Services may create services while running; index, do not iterate, and
  // let AddService move the index past one inserted before it.
  size_t outer = servicePass_;
  for (servicePass_ = 0; servicePass_ < services_.size(); ++servicePass_)
    fn(*services_[servicePass_].service);
  servicePass_ = outer;
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (o) out.push_back(o.get());
  return out;
}

GameObject* World::AddObject(std::unique_ptr<GameObject> object) {
  object->worldIndex_ = static_cast<int>(objects_.size());
  object->scene_ = activeScene_;
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

void World::RegisterComponent(Component* c) {
  for (int list = 0; list < kFrameListCount; ++list) {
    if (c->frameCallbacks_ & (1 << list)) {
      c->listIndex_[list] = static_cast<int>(lists_[list].size());
      lists_[list].push_back(c);
    }
  }
}

void World::UnregisterComponent(Component* c) {
  for (int list = 0; list < kFrameListCount; ++list) {
    if (c->listIndex_[list] >= 0) {
      lists_[list][c->listIndex_[list]] = nullptr;
      c->listIndex_[list] = -1;
      ++deadEntries_[list];
    }
  }
  if (c->startIndex_ >= 0) {
    starts_[c->startIndex_] = nullptr;
    c->startIndex_ = -1;
  }
  c->StopAllRoutines();
  c->CancelInvoke();
}

void World::Tick() {
  MakeCurrent();
  inFrame_ = true;
  TimeState& t = time_;
  double real = std::max(0.0, clock_->Advance());
  t.realtime += real;
  t.frameCount++;
  t.unscaledDeltaTime = static_cast<float>(std::min<double>(real, t.maximumDeltaTime));
  t.deltaTime = t.unscaledDeltaTime * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += t.unscaledDeltaTime;
  scheduler_.SetNow(t.frameCount, t.time, t.realtime);

  RunStarts();

  RunFixedSteps();

  ForEachService([](Service& s) { s.OnInput(); });
  RunList(FrameList::Update, &Component::Update);
  scheduler_.RunFrame();
  scheduler_.RunTimers();
  ForEachService([](Service& s) { s.OnAnimate(); });
  RunList(FrameList::LateUpdate, &Component::LateUpdate);
  ForEachService([](Service& s) { s.OnDraw(); });
  scheduler_.RunEndOfFrame();
  ForEachService([](Service& s) { s.OnEndFrame(); });

  RunDestroys();
  inFrame_ = false;
  std::vector<std::function<void()>> work;
  work.swap(endOfFrameWork_);
  for (auto& w : work) w();
  Compact();
}

void World::RunFixedSteps() {
  TimeState& t = time_;
  if (t.timeScale <= 0) return;
  // The maximum delta caps the steps of a frame at every time scale, as it
  // does at time scale 1; time beyond the cap is dropped, not owed, so a
  // fast-forward never snowballs into ever longer frames.
  const double perFrame = std::ceil(double(t.maximumDeltaTime) / t.fixedDeltaTime - 1e-6);
  const int cap = static_cast<int>(std::clamp(perFrame, 1.0, 1e6));
  t.fixedAccumulator += t.deltaTime;
  int steps = 0;
  // A tiny epsilon keeps steps that should fit exactly from slipping a frame.
  while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime) {
    if (steps == cap) {
      t.fixedAccumulator = 0;
      break;
    }
    ++steps;
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    RunList(FrameList::FixedUpdate, &Component::FixedUpdate);
    ForEachService([](Service& s) { s.OnFixedStep(); });
    t.inFixedStep = false;
  }
}

void World::Step(int frames) {
  for (int i = 0; i < frames; ++i) Tick();
}

void World::StepSeconds(double seconds) {
  double end = time_.realtime + seconds - 1e-9;
  while (time_.realtime < end) Tick();
}

void World::RunStarts() {
  // Indexes, not iterators: a Start may wake further components (they start
  // next frame) or destroy some at once (their entries turn null).
  const size_t n = starts_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = starts_[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    starts_[i] = nullptr;
    c->startIndex_ = -1;
    c->started_ = true;
    c->Start();
  }
  size_t out = 0;
  for (size_t i = 0; i < starts_.size(); ++i) {
    if (Component* c = starts_[i]) {
      c->startIndex_ = static_cast<int>(out);
      starts_[out++] = c;
    }
  }
  starts_.resize(out);
}

void World::RunList(FrameList list, void (Component::*hook)()) {
  auto& l = lists_[static_cast<int>(list)];
  const size_t n = l.size();  // components added meanwhile wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = l[i];
    if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) (c->*hook)();
  }
}

void World::ScheduleDestroy(Object* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    delayedDestroys_.push_back({time_.time + delay, Ref<Object>(object)});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroyScheduled_) return;
    go->destroyScheduled_ = true;
  }
  destroyQueue_.push_back(Ref<Object>(object));
}

void World::RunDestroys() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].time <= time_.time) {
      ScheduleDestroy(delayedDestroys_[i].target.get(), 0);
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more; those go in this same pass.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> queue;
    queue.swap(destroyQueue_);
    for (auto& r : queue)
      if (Object* o = r.get()) DestroyNow(o);
  }
}

void World::DestroyNow(Object* object) {
  if (!object) return;
  if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      Debug::Log("Destroying a Transform is not allowed; destroy its GameObject instead");
      return;
    }
    GameObject& go = c->gameObject();
    Ref<Component> alive(c);
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
    if (alive && c->awoken_) c->OnDestroy();
    if (!alive) return;
    UnregisterComponent(c);
    auto& comps = go.components_;
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
    return;
  }
  auto* root = dynamic_cast<GameObject*>(object);
  if (!root || root->destroying_) return;

  std::vector<GameObject*> tree;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    g->destroying_ = true;
    tree.push_back(g);
    for (Transform* child : g->transform_->children_) collect(&child->gameObject());
  };
  collect(root);
  std::vector<Ref<Component>> comps;
  for (GameObject* g : tree)
    for (auto& c : g->components_) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.get(); c && c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
  for (auto& r : comps)
    if (Component* c = r.get(); c && c->awoken_) c->OnDestroy();
  for (auto& r : comps)
    if (Component* c = r.get()) UnregisterComponent(c);
  root->transform_->DetachFromParent();
  for (GameObject* g : tree) {
    int index = g->worldIndex_;
    if (index >= 0 && objects_[index].get() == g) {
      std::unique_ptr<GameObject> dying = std::move(objects_[index]);
      ++deadObjects_;
      dying.reset();
    }
  }
}

void World::DestroySceneObjects(int sceneHandle) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* g = objects_[i].get();
    if (g && g->scene_ == sceneHandle && !g->transform_->parent()) DestroyNow(g);
  }
}

void World::AtEndOfFrame(std::function<void()> work) {
  if (inFrame_) {
    endOfFrameWork_.push_back(std::move(work));
  } else {
    work();
  }
}

void World::Compact() {
  for (int list = 0; list < kFrameListCount; ++list) {
    auto& l = lists_[list];
    if (deadEntries_[list] * 2 <= l.size() || deadEntries_[list] < 64) continue;
    size_t out = 0;
    for (Component* c : l) {
      if (!c) continue;
      c->listIndex_[list] = static_cast<int>(out);
      l[out++] = c;
    }
    l.resize(out);
    deadEntries_[list] = 0;
  }
  if (deadObjects_ * 2 > objects_.size() && deadObjects_ >= 64) {
    size_t out = 0;
    for (auto& o : objects_) {
      if (!o) continue;
      o->worldIndex_ = static_cast<int>(out);
      objects_[out++] = std::move(o);
    }
    objects_.resize(out);
    deadObjects_ = 0;
  }
}

}  // namespace engine
