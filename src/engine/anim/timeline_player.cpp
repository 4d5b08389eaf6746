/*
 * Plays a timeline on the objects its tracks name. Play resolves the targets into bindings_, one
 * per track, and starts the playhead; Advance then asks the playhead which span of time passed,
 * and Evaluate applies it, continuous values first and then events in time order. Stop, a finished
 * run or another asset leads to End, which drops the bindings and applies the post-playback
 * choices. SetActive and called operations can run game code that stops, swaps or destroys this
 * player, so state is moved to locals or checked again around them.
 */
#include "engine/anim/timeline_player.h"

#include <algorithm>

#include "engine/anim/animation_service.h"
#include "engine/anim/animator.h"
#include "engine/anim/operation_dispatch.h"
#include "engine/anim/timeline_sampling.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/data/registry.h"

namespace engine {

ENGINE_REGISTER_ENUM(DirectorUpdateMode,
                     {{"gameTime", DirectorUpdateMode::GameTime},
                      {"unscaledGameTime", DirectorUpdateMode::UnscaledGameTime}});
ENGINE_REGISTER_ENUM(DirectorWrapMode, {{"hold", DirectorWrapMode::Hold},
                                        {"none", DirectorWrapMode::None},
                                        {"loop", DirectorWrapMode::Loop}});

ENGINE_REGISTER_COMPONENT(TimelinePlayer, "TimelinePlayer") {
  t.Field("playableAsset", &TimelinePlayer::playableAsset)
      .Field("updateMode", &TimelinePlayer::updateMode)
      .Field("wrapMode", &TimelinePlayer::wrapMode)
      .Field("playOnAwake", &TimelinePlayer::playOnAwake)
      .Op("Play", static_cast<void (TimelinePlayer::*)()>(&TimelinePlayer::Play))
      .Op("Pause", &TimelinePlayer::Pause)
      .Op("Stop", &TimelinePlayer::Stop);
}

namespace {

// A registered type or one of its registered bases is called `name`.
bool IsOfType(const Component& c, const std::string& name) {
  const Registry& registry = Registry::Get();
  // Starts at the component's own type and follows the bases, so a track that names a base also
  // matches derived types. An unregistered component matches nothing.
  for (const TypeInfo* t = registry.FindFor(c); t;
       t = t->base ? registry.Find(*t->base) : nullptr) {
    if (t->name == name) return true;
  }
  return false;
}

}  // namespace

TimelinePlayer::TimelinePlayer(const TimelinePlayer& other)
    : Component(other),
      playableAsset(other.playableAsset),
      updateMode(other.updateMode),
      wrapMode(other.wrapMode),
      playOnAwake(other.playOnAwake) {}

TimelinePlayer::~TimelinePlayer() {
  if (serviceIndex_ >= 0)
    if (auto* service = gameObject().world().FindService<AnimationService>()) service->Remove(this);
}

void TimelinePlayer::Awake() {
  awake_ = true;
}

// awake_ lets playOnAwake act only on the first enable after Awake; enabling the object again
// later does not restart the timeline.
void TimelinePlayer::OnEnable() {
  gameObject().world().GetService<AnimationService>().Add(this);
  if (awake_ && playOnAwake) {
    awake_ = false;
    Play();
  }
  awake_ = false;
}

void TimelinePlayer::OnDisable() {
  // Disabling ends playback without the post-playback choices: no target is switched on or off
  // from here.
  if (state() != PlayState::Stopped) {
    playhead_.Stop();
    End(false);
  }
  if (auto* service = gameObject().world().FindService<AnimationService>()) service->Remove(this);
}

void TimelinePlayer::Report(const std::string& text) {
  // Faults can recur on every evaluation, so each distinct text is logged once per player.
  if (std::find(reported_.begin(), reported_.end(), text) != reported_.end()) return;
  reported_.push_back(text);
  Debug::Log(text);
}

TimelinePlayer::PlayState TimelinePlayer::state() const {
  if (playhead_.playing()) return PlayState::Playing;
  return playhead_.paused() ? PlayState::Paused : PlayState::Stopped;
}

double TimelinePlayer::duration() const {
  if (current_) return current_->duration;
  return playableAsset ? playableAsset->duration : 0;
}

void TimelinePlayer::time(double seconds) {
  // Without any asset the duration is 0, so the time is clamped to 0.
  playhead_.time(std::clamp(seconds, 0.0, duration()));
}

void TimelinePlayer::Play() {
  // Comes before the null check, so that clearing playableAsset and calling Play still ends the
  // old playback.
  if (current_ != playableAsset && state() != PlayState::Stopped) Stop();
  if (!playableAsset) {
    Report("TimelinePlayer on \"" + gameObject().name() + "\" has no playableAsset to play");
    return;
  }
  if (state() == PlayState::Playing) return;
  // Only a start from Stopped binds anew. Resuming from Paused keeps the bindings and the recorded
  // active states.
  if (state() == PlayState::Stopped) {
    current_ = playableAsset;
    Begin();
  }
  playhead_.Play();
}

void TimelinePlayer::Play(std::shared_ptr<TimelineAsset> asset) {
  playableAsset = std::move(asset);
  Play();
}

void TimelinePlayer::Pause() {
  playhead_.Pause();
}

void TimelinePlayer::Stop() {
  if (state() == PlayState::Stopped) return;
  // The playhead stops first, so that code run by SetActive in End already sees Stopped and a
  // nested Stop returns at once.
  playhead_.Stop();
  End();
}

GameObject* TimelinePlayer::Resolve(const std::string& path) {
  if (path.empty()) return &gameObject();
  if (path[0] != '/') {
    Transform* t = transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  // From a scene root, active or not: activation tracks show hidden objects.
  std::string_view rest(path);
  // "/Player/Camera" gives rootName "Player" and below "Camera"; "/Player" has no second slash, so
  // below is empty and the root itself is the answer.
  rest.remove_prefix(1);
  size_t slash = rest.find('/');
  std::string_view rootName = rest.substr(0, slash);
  std::string_view below =
      slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  for (GameObject* go : gameObject().world().AllObjects()) {
    if (go->transform().parent() || go->name() != rootName) continue;
    if (below.empty()) return go;
    if (Transform* t = go->transform().Find(below)) return &t->gameObject();
  }
  return nullptr;
}

void TimelinePlayer::Begin() {
  // One entry per track, at the same index. A target that is not found leaves its entry empty, and
  // that track is skipped while the others play.
  bindings_.assign(current_->tracks.size(), {});
  for (size_t i = 0; i < current_->tracks.size(); ++i) {
    const TimelineTrack& track = current_->tracks[i];
    GameObject* go = Resolve(track.target);
    if (!go) {
      Report("Timeline \"" + current_->name + "\" on \"" + gameObject().name() +
             "\": no object at \"" + track.target + "\"");
      continue;
    }
    bindings_[i].object = go;
    // Taken before the first evaluation can change it; Revert restores this value.
    bindings_[i].wasActive = go->activeSelf();
  }
}

void TimelinePlayer::End(bool postPlayback) {
  // SetActive below can run game code that starts a new playback or destroys this player. The loop
  // therefore works on locals alone, with the members already emptied. A moved-from vector has no
  // guaranteed content, hence the clear.
  std::shared_ptr<TimelineAsset> asset = std::move(current_);
  std::vector<Binding> bindings = std::move(bindings_);
  bindings_.clear();
  if (!asset || !postPlayback) return;
  for (size_t i = 0; i < asset->tracks.size() && i < bindings.size(); ++i) {
    const TimelineTrack& track = asset->tracks[i];
    if (track.type != TimelineTrack::Type::Activation) continue;
    GameObject* go = bindings[i].object.get();
    if (!go) continue;
    switch (track.postPlayback) {
      case TimelinePostPlayback::LeaveAsIs:
        break;
      case TimelinePostPlayback::Active:
        go->SetActive(true);
        break;
      case TimelinePostPlayback::Inactive:
        go->SetActive(false);
        break;
      case TimelinePostPlayback::Revert:
        go->SetActive(bindings[i].wasActive);
        break;
    }
  }
}

void TimelinePlayer::Advance(float gameDelta, float unscaledDelta) {
  // Another asset assigned during playback ends the old playback.
  if (current_ != playableAsset && state() != PlayState::Stopped) Stop();
  if (!playhead_.playing() || !current_) return;
  double dt = updateMode == DirectorUpdateMode::GameTime ? gameDelta : unscaledDelta;
  TimelinePlayhead::Span span = playhead_.Advance(dt, current_->duration, wrapMode);
  if (!span.evaluate) return;
  // Follows this player and this playback across Evaluate: if either is gone afterwards, the
  // span's ending must not be applied to what replaced it.
  Ref<TimelinePlayer> self(this);
  std::shared_ptr<TimelineAsset> keep = current_;
  Evaluate(span);
  if (!self || current_ != keep) return;
  if (span.finished) End();
  // A loop needs a second span, from 0 to loopTo, after the one above. includeFrom lets events at
  // time 0 fire in the new pass.
  if (span.wrapped && playhead_.playing()) {
    TimelinePlayhead::Span next;
    next.evaluate = true;
    next.from = 0;
    next.to = span.loopTo;
    next.includeFrom = true;
    Evaluate(next);
  }
}

void TimelinePlayer::Evaluate(const TimelinePlayhead::Span& span) {
  // Activating or deactivating an object runs its components' OnEnable and
  // OnDisable, and from the calls below on, game code runs: either may stop
  // this player or swap its asset. The asset is kept alive meanwhile.
  Ref<TimelinePlayer> self(this);
  std::shared_ptr<TimelineAsset> keep = current_;
  const TimelineAsset& asset = *keep;
  const float t = static_cast<float>(span.to);

  // What happens once in this span, in time order across the tracks.
  struct OneOff {
    float time;
    size_t track;
    const TimelineParameterKey* key;  // an animator key, or
    const OperationCall* call;        // a signal or a value track's call
  };
  std::vector<OneOff> oneOffs;
  // Value tracks call at the evaluated moment; their calls live here meanwhile.
  std::vector<OperationCall> valueCalls;
  // Pointers into this vector go into oneOffs, so it must not reallocate. One slot per track is
  // enough, since a value track adds a single call.
  valueCalls.reserve(asset.tracks.size());

  // Continuous values first, so that the calls below see this frame's pose.
  for (size_t i = 0; i < asset.tracks.size(); ++i) {
    const TimelineTrack& track = asset.tracks[i];
    GameObject* go = i < bindings_.size() ? bindings_[i].object.get() : nullptr;
    if (!go) continue;
    switch (track.type) {
      case TimelineTrack::Type::Activation: {
        bool active = ActivationAt(track, t, asset.duration);
        // SetActive runs only on a change. Afterwards self is tested before current_, because the
        // members of a destroyed player cannot be read.
        if (go->activeSelf() != active) {
          go->SetActive(active);
          if (!self || current_ != keep) return;
        }
        break;
      }
      case TimelineTrack::Type::Transform: {
        Transform& tr = go->transform();
        if (!track.localPosition.empty())
          tr.localPosition(SampleCurve(track.localPosition, t, track.ease));
        if (!track.localRotation.empty())
          tr.localRotation(SampleCurve(track.localRotation, t, track.ease));
        if (!track.localScale.empty()) tr.localScale(SampleCurve(track.localScale, t, track.ease));
        break;
      }
      case TimelineTrack::Type::Animator: {
        auto* animator = go->GetComponent<Animator>();
        if (!animator) {
          Report("Timeline \"" + asset.name + "\": \"" + go->name() + "\" has no Animator");
          break;
        }
        for (const auto& fp : track.floatParameters)
          animator->SetFloat(fp.parameter, SampleCurve(fp.curve, t));
        for (const auto& key : track.parameterKeys)
          if (Reached(key.time, span.from, span.to, span.includeFrom))
            oneOffs.push_back({key.time, i, &key, nullptr});
        break;
      }
      case TimelineTrack::Type::Signal:
        for (const auto& signal : track.signals)
          if (Reached(signal.time, span.from, span.to, span.includeFrom))
            oneOffs.push_back({signal.time, i, nullptr, &signal.call});
        break;
      case TimelineTrack::Type::Value: {
        OperationCall& call = valueCalls.emplace_back();
        call.operation = track.operation;
        call.argument = OperationCall::Argument::Float;
        call.floatValue = SampleCurve(track.values, t, track.ease);
        oneOffs.push_back({t, i, nullptr, &call});
        break;
      }
    }
  }
  if (oneOffs.empty()) return;
  // Events were collected track by track: a signal at 1.0 on track 0 comes before a key at 0.5 on
  // track 1 until this sort puts the key first. Equal times keep track order. Value calls carry t,
  // the moment evaluated.
  std::stable_sort(oneOffs.begin(), oneOffs.end(),
                   [](const OneOff& a, const OneOff& b) { return a.time < b.time; });

  // A called operation may stop or restart this player, which empties or refills bindings_; the
  // copy keeps o.track a valid index throughout.
  std::vector<Binding> bindings = bindings_;
  for (const OneOff& o : oneOffs) {
    if (!self || current_ != keep) return;
    GameObject* go = bindings[o.track].object.get();
    if (!go) continue;
    if (o.key) {
      // Looked up again, since an earlier call may have removed the Animator.
      auto* animator = go->GetComponent<Animator>();
      if (!animator) continue;
      switch (o.key->kind) {
        case TimelineParameterKey::Kind::Bool:
          animator->SetBool(o.key->parameter, o.key->boolValue);
          break;
        case TimelineParameterKey::Kind::Int:
          animator->SetInteger(o.key->parameter, o.key->intValue);
          break;
        case TimelineParameterKey::Kind::Trigger:
          animator->SetTrigger(o.key->parameter);
          break;
      }
      continue;
    }
    Call(*keep, keep->tracks[o.track], *go, *o.call);
  }
}

// Report, which uses this player's members, is reached only when no operation was called; that
// matters because a receiver may destroy the player. With a named component, the first match alone
// gets the call, and the loop ends there, before a changed component list could upset it.
void TimelinePlayer::Call(const TimelineAsset& asset, const TimelineTrack& track, GameObject& go,
                          const OperationCall& call) {
  if (track.component.empty()) {
    if (CallOnComponents(go, call) == 0)
      Report("Timeline \"" + asset.name + "\": \"" + call.operation + "\" has no receiver on \"" +
             go.name() + "\"");
    return;
  }
  for (const auto& c : go.components()) {
    if (IsOfType(*c, track.component)) {
      CallOnComponent(*c, call);
      return;
    }
  }
  Report("Timeline \"" + asset.name + "\": \"" + go.name() + "\" has no " + track.component);
}

}  // namespace engine
