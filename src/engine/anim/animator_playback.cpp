#include "engine/anim/animator_playback.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A frame that skips more loops than this (a huge delta on a very short state)
// fires the events of the last few loops only: enough for any real frame, and
// the work per frame stays bounded.
constexpr int kMaxLoopsPerStep = 8;

// Normalised times are sums of frame steps, so a moment authored at 1 may be
// passed at 0.99999994. Every comparison with an authored moment is shifted by
// this much; the spans of successive steps still tile, so nothing fires twice.
constexpr float kMomentSlack = 1e-5f;

// Calls `fire` for each event of `s` whose time lies in the span of a step
// from `prev` to `cur` (its start included when `fresh`, the first step in the
// state), counting the time once per loop on a looping state. Loops are counted
// in double and only the last kMaxLoopsPerStep of them are visited, so a state
// that has looped more often than an int can count still fires its events
// without overflow, and a time that is no longer finite fires nothing.
template <class Fire>
void CollectEvents(const AnimatorState& s, float prev, float cur, bool fresh, Fire fire) {
  if (s.events.empty() || !(cur >= prev) || !std::isfinite(cur)) return;
  double low = fresh ? double(prev) - kMomentSlack : double(prev) + kMomentSlack;
  double high = double(cur) + kMomentSlack;
  auto inRange = [&](double t) { return (fresh ? t >= low : t > low) && t <= high; };
  if (!s.loop) {
    for (const auto& e : s.events)
      if (inRange(e.time)) fire(e.call);
    return;
  }
  const double last = std::floor(high);
  const double first = std::max(std::floor(low), last - (kMaxLoopsPerStep - 1));
  // 0 to kMaxLoopsPerStep - 1: both ends are whole numbers at most that far apart.
  const int loops = static_cast<int>(last - first);
  for (int k = 0; k <= loops; ++k) {
    for (const auto& e : s.events)
      if (inRange(first + k + e.time)) fire(e.call);
  }
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
  uint64_t h = AnimatorNameHash(name);
  return (h == shortNameHash || h == fullPathHash) && shortNameHash != 0;
}

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
  Reset();
}

void AnimatorPlayback::Reset() {
  values_.clear();
  layers_.clear();
  if (!controller_) return;
  values_.resize(controller_->parameters.size());
  for (size_t i = 0; i < values_.size(); ++i) {
    const auto& p = controller_->parameters[i];
    values_[i].f = p.defaultFloat;
    values_[i].i = p.defaultInt;
    values_[i].b = p.type == AnimatorParameterType::Bool && p.defaultBool;
  }
  layers_.resize(controller_->layers.size());
  for (size_t i = 0; i < layers_.size(); ++i) {
    layers_[i].state = controller_->layers[i].defaultState;
    Enter(controller_->layers[i].states[layers_[i].state]);
  }
}

// ---- parameters ----

bool AnimatorPlayback::SetFloat(int p, float value) {
  if (p < 0 || p >= static_cast<int>(values_.size()) ||
      controller_->parameters[p].type != AnimatorParameterType::Float)
    return false;
  values_[p].f = value;
  return true;
}

bool AnimatorPlayback::SetInteger(int p, int value) {
  if (p < 0 || p >= static_cast<int>(values_.size()) ||
      controller_->parameters[p].type != AnimatorParameterType::Int)
    return false;
  values_[p].i = value;
  return true;
}

bool AnimatorPlayback::SetBool(int p, bool value) {
  if (p < 0 || p >= static_cast<int>(values_.size()) ||
      controller_->parameters[p].type != AnimatorParameterType::Bool)
    return false;
  values_[p].b = value;
  return true;
}

bool AnimatorPlayback::SetTrigger(int p) {
  if (p < 0 || p >= static_cast<int>(values_.size()) ||
      controller_->parameters[p].type != AnimatorParameterType::Trigger)
    return false;
  values_[p].b = true;
  return true;
}

bool AnimatorPlayback::ResetTrigger(int p) {
  if (p < 0 || p >= static_cast<int>(values_.size()) ||
      controller_->parameters[p].type != AnimatorParameterType::Trigger)
    return false;
  values_[p].b = false;
  return true;
}

float AnimatorPlayback::GetFloat(int p) const {
  if (p < 0 || p >= static_cast<int>(values_.size()) ||
      controller_->parameters[p].type != AnimatorParameterType::Float)
    return 0;
  return values_[p].f;
}

int AnimatorPlayback::GetInteger(int p) const {
  if (p < 0 || p >= static_cast<int>(values_.size()) ||
      controller_->parameters[p].type != AnimatorParameterType::Int)
    return 0;
  return values_[p].i;
}

bool AnimatorPlayback::GetBool(int p) const {
  if (p < 0 || p >= static_cast<int>(values_.size())) return false;
  auto type = controller_->parameters[p].type;
  if (type != AnimatorParameterType::Bool && type != AnimatorParameterType::Trigger) return false;
  return values_[p].b;
}

// ---- playback ----

void AnimatorPlayback::Enter(const AnimatorState& s) {
  for (const auto& b : s.behaviours)
    if (b.when == StateBehaviour::When::Enter) values_[b.parameter].b = b.value;
}

void AnimatorPlayback::Exit(const AnimatorState& s) {
  for (const auto& b : s.behaviours)
    if (b.when == StateBehaviour::When::Exit) values_[b.parameter].b = b.value;
}

Vector3 AnimatorPlayback::Velocity(const AnimatorState& s) const {
  Vector3 v;
  for (const auto& term : s.rootMotion.velocity) {
    float k = term.scale * (term.parameter >= 0 ? values_[term.parameter].f : 1.0f);
    v += term.direction * k;
  }
  return v * s.speed;
}

float AnimatorPlayback::TurnRate(const AnimatorState& s) const {
  float r = 0;
  for (const auto& term : s.rootMotion.turn)
    r += term.scale * (term.parameter >= 0 ? values_[term.parameter].f : 1.0f);
  return r * s.speed;
}

bool AnimatorPlayback::Eligible(const AnimatorTransition& t, float prev, float cur, bool fresh,
                                bool loop) const {
  if (t.hasExitTime) {
    float high = cur + kMomentSlack;
    if (high < t.exitTime) return false;
    if (loop) {
      // Reached exitTime + k (k = 0, 1, ...) during this step?
      float low = fresh ? prev - 2 * kMomentSlack : prev + kMomentSlack;
      if (!(std::floor(high - t.exitTime) > std::floor(low - t.exitTime))) return false;
    }
  }
  for (const auto& c : t.conditions) {
    const Value& v = values_[c.parameter];
    bool isInt = controller_->parameters[c.parameter].type == AnimatorParameterType::Int;
    bool holds = false;
    switch (c.mode) {
      case AnimatorCondition::Mode::If:
        holds = v.b;
        break;
      case AnimatorCondition::Mode::IfNot:
        holds = !v.b;
        break;
      case AnimatorCondition::Mode::Greater:
        holds = isInt ? v.i > static_cast<int>(c.threshold) : v.f > c.threshold;
        break;
      case AnimatorCondition::Mode::Less:
        holds = isInt ? v.i < static_cast<int>(c.threshold) : v.f < c.threshold;
        break;
      case AnimatorCondition::Mode::Equals:
        holds = v.i == static_cast<int>(c.threshold);
        break;
      case AnimatorCondition::Mode::NotEqual:
        holds = v.i != static_cast<int>(c.threshold);
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void AnimatorPlayback::TakeTransition(int layerIndex, const AnimatorTransition& t) {
  const AnimatorLayer& layer = controller_->layers[layerIndex];
  Layer& l = layers_[layerIndex];
  // A trigger is consumed by the transition it fired, and only by that one.
  for (const auto& c : t.conditions)
    if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
      values_[c.parameter].b = false;
  const AnimatorState& to = layer.states[t.destination];
  if (t.duration <= 0) {
    Exit(layer.states[l.state]);
    l.state = t.destination;
    l.time = t.offset;
    l.fresh = true;
    Enter(to);
    return;
  }
  l.next = t.destination;
  l.nextTime = t.offset;
  l.nextFresh = true;
  l.fadeElapsed = 0;
  l.fadeDuration = t.duration;
  Enter(to);
}

void AnimatorPlayback::StepLayer(int index, float dt, AnimatorStepResult& out) {
  const AnimatorLayer& layer = controller_->layers[index];
  Layer& l = layers_[index];
  auto fire = [&out](const OperationCall& call) { out.events.push_back(&call); };

  const AnimatorState& cur = layer.states[l.state];
  float prev = l.time;
  bool fresh = l.fresh;
  l.time += dt * cur.speed / cur.length;
  l.fresh = false;
  CollectEvents(cur, prev, l.time, fresh, fire);

  // Root motion of the frame: the current state, blended with the destination
  // of a cross-fade by how far the fade has gone.
  float fadeWeight = 0;
  if (l.next >= 0) {
    const AnimatorState& nxt = layer.states[l.next];
    float nPrev = l.nextTime;
    l.nextTime += dt * nxt.speed / nxt.length;
    CollectEvents(nxt, nPrev, l.nextTime, l.nextFresh, fire);
    l.nextFresh = false;
    l.fadeElapsed += dt;
    fadeWeight = std::min(1.0f, l.fadeElapsed / l.fadeDuration);
  }
  if (layer.weight > 0 && dt > 0) {
    const AnimatorState* nxt = l.next >= 0 ? &layer.states[l.next] : nullptr;
    if (!cur.rootMotion.empty() || (nxt && !nxt->rootMotion.empty())) {
      Vector3 v = Velocity(cur) * (1 - fadeWeight);
      float turn = TurnRate(cur) * (1 - fadeWeight);
      if (nxt) {
        v += Velocity(*nxt) * fadeWeight;
        turn += TurnRate(*nxt) * fadeWeight;
      }
      out.deltaPosition += v * (dt * layer.weight);
      out.deltaYaw += turn * dt * layer.weight;
    }
  }

  if (l.next >= 0) {
    if (l.fadeElapsed < l.fadeDuration) return;  // no transition interrupts a cross-fade
    Exit(cur);
    l.state = l.next;
    l.time = l.nextTime;
    l.fresh = false;
    l.next = -1;
    return;  // the state it faded into is looked at from the next step on
  }

  // At most one transition per layer and step; any-state transitions first.
  const AnimatorState& now = layer.states[l.state];
  for (const auto& t : layer.anyStateTransitions) {
    if (t.destination == l.state && !t.canTransitionToSelf) continue;
    if (Eligible(t, prev, l.time, fresh, now.loop)) {
      TakeTransition(index, t);
      return;
    }
  }
  for (const auto& t : now.transitions) {
    if (Eligible(t, prev, l.time, fresh, now.loop)) {
      TakeTransition(index, t);
      return;
    }
  }
}

void AnimatorPlayback::Step(float deltaTime, AnimatorStepResult& out) {
  out.Clear();
  if (!controller_ || !(deltaTime >= 0)) return;
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) StepLayer(i, deltaTime, out);
}

void AnimatorPlayback::Play(int layerIndex, int state, float normalizedTime) {
  if (layerIndex < 0 || layerIndex >= layerCount()) return;
  const AnimatorLayer& layer = controller_->layers[layerIndex];
  if (state < 0 || state >= static_cast<int>(layer.states.size())) return;
  Layer& l = layers_[layerIndex];
  Exit(layer.states[l.state]);
  if (l.next >= 0) Exit(layer.states[l.next]);
  l.state = state;
  l.time = std::max(0.0f, normalizedTime);
  l.fresh = true;
  l.next = -1;
  Enter(layer.states[state]);
}

// ---- queries ----

AnimatorStateInfo AnimatorPlayback::Info(int layer, int state, float time) const {
  const AnimatorState& s = controller_->layers[layer].states[state];
  AnimatorStateInfo info;
  info.shortNameHash = s.nameHash;
  info.fullPathHash = s.fullPathHash;
  info.normalizedTime = time;
  info.length = s.length;
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo AnimatorPlayback::CurrentStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo AnimatorPlayback::NextStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount() || layers_[layer].next < 0) return {};
  return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

bool AnimatorPlayback::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

int AnimatorPlayback::currentState(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].state : -1;
}

}  // namespace engine
