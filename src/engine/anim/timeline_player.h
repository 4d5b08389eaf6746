#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_playhead.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

// Plays a timeline on the objects it binds (see TimelineTrack::target for how
// a track finds its object). Playback advances in the animation part of the
// frame, before the animators; a track whose object cannot be found is
// reported once in the debug log and skipped.
//
// Stopping (Stop, reaching the end with wrap mode None, or assigning another
// asset) leaves the last evaluated moment applied, except for activation
// tracks, which apply their post-playback setting. Disabling the player (or
// deactivating or destroying its object, as a scene unload does) stops it
// too, but touches nothing: no game code runs while a scene is torn down.
class TimelinePlayer : public Component {
 public:
  enum class PlayState { Stopped, Paused, Playing };

  TimelinePlayer() = default;
  TimelinePlayer(const TimelinePlayer& other);
  ~TimelinePlayer() override;

  // The timeline to play (scene field "playableAsset"). Assigning another one
  // while it plays stops the old one on the next Play or frame.
  std::shared_ptr<TimelineAsset> playableAsset;
  DirectorUpdateMode updateMode = DirectorUpdateMode::GameTime;
  DirectorWrapMode wrapMode = DirectorWrapMode::None;
  bool playOnAwake = false;  // start playing when first enabled

  // From a stop: starts playableAsset from 0. From a pause: goes on.
  // While playing the same asset: nothing.
  void Play();
  // Makes `asset` the one to play and plays it: a panel's open and close sequences share one
  // player this way.
  void Play(std::shared_ptr<TimelineAsset> asset);
  void Pause();
  void Stop();

  PlayState state() const;
  bool isPlaying() const { return state() == PlayState::Playing; }
  // Seconds from the start. Setting it jumps there without firing the
  // signals and keys in between; the next frame evaluates from there.
  double time() const { return playhead_.time(); }
  void time(double seconds);
  // The asset's duration (0 without one).
  double duration() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationService;

  // A track's object, looked up when playback begins.
  struct Binding {
    Ref<GameObject> object;
    bool wasActive = false;  // activation tracks: at the start, for "revert"
  };

  // Called by the animation service each frame while enabled.
  void Advance(float gameDelta, float unscaledDelta);
  void Evaluate(const TimelinePlayhead::Span& span);
  // Calls a signal's or value track's operation on the track's receivers.
  void Call(const TimelineAsset& asset, const TimelineTrack& track, GameObject& go,
            const OperationCall& call);
  GameObject* Resolve(const std::string& path);
  void Report(const std::string& text);
  void Begin();  // binds the tracks of current_
  // Unbinds; with `postPlayback`, activation tracks apply their setting first.
  void End(bool postPlayback = true);

  std::shared_ptr<TimelineAsset> current_;  // the asset of the playback in progress
  TimelinePlayhead playhead_;
  std::vector<Binding> bindings_;
  std::vector<std::string> reported_;
  bool awake_ = false;
  int serviceIndex_ = -1;
};

}  // namespace engine
