#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"
#include "game/audio/func_n_source.h"
#include "game/audio/mixer_group.h"
#include "game/framework/singletone.h"

namespace game {

using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;

// The scene's one audio service: positioned effects from a fixed pool of
// sources, the music playlist with its fades and the pursuit music, the ambient
// loop, and the indoor and outdoor playlists.
//
// Pool rule: a pooled source on an inactive object is free, an active one is
// busy. A busy source may be taken over by a more important sound; the first
// sound's release still falls due at the end of its clip and cuts the later one.
// That is how the game has always behaved and the levels are tuned around it.
class AudioController : public Singletone<AudioController> {
 public:
  int audioSourceCount = 7;
  std::vector<engine::Ref<engine::AudioSource>> audioSources;
  std::shared_ptr<engine::AudioMixer> mixer;
  std::vector<std::shared_ptr<engine::AudioMixerGroup>> groups;
  engine::AnimationCurve priorityByDistance;
  engine::Ref<engine::AudioSource> musicPlayer;
  ClipList music;
  ClipList ambientClips;
  std::shared_ptr<engine::AudioClip> disturbingMusic;
  float smoothTransitionTime = 2;
  engine::Ref<engine::AudioSource> ambientPlayer;
  engine::RoutineHandle playMusicClipCor;
  ClipList indoorMusic, outdoorMusic;
  ClipList indoorAmbient, outdoorAmbient;
  bool musicStoped = false;
  bool ambientStoped = false;

  void AwakeInit() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void PlaySoundAtPosition(engine::Vector3 soundPosition, std::shared_ptr<engine::AudioClip> clip,
                           MixerGroup mixerGroup, float volume = 1.0f);
  // `funcNSource` is set for a loop that plays, and none otherwise.
  void PlaySoundAtPosition(engine::Vector3 soundPosition, std::shared_ptr<engine::AudioClip> clip,
                           MixerGroup mixerGroup, std::optional<FuncNSource>& funcNSource,
                           bool loop = false, float volume = 1.0f);
  void ForcedStartPlayMusicClip(std::shared_ptr<engine::AudioClip> clip, float volume = 1.0f);
  void PlayAmbientClip(std::shared_ptr<engine::AudioClip> clip);
  void PlayAmbientClip() { PlayAmbientClip(nullptr); }
  void StopMusicPlayer();
  void StopAmbientPlayer();
  void RestorePlayLists();
  void SetGroupVolume(const std::string& groupName, float value);
  void MusicClipsSet(ClipList clips);
  void AmbientClipsSet(ClipList clips);

  void StartPlayDefaultBackgroundMusicClip();
  void StartPlayDisturbingMusic();

  // Handlers of the indoor detector's events, in the order it calls them.
  void IndoorAmbientSwitch();
  void IndoorMusicSwitch();
  void OutdoorAmbientSwitch();
  void OutdoorMusicSwitch();
  // Handlers of the pursuit and intro events (see OnEnable).
  void OnPursuitStarted();
  void OnPursuitFinished();
  void OnStartIntro();
  void OnFinishIntro();

  // ----- internals, public for the tests
  void InitAudioSources();
  engine::AudioSource* FindFreeAudioSource(int clipPriority);
  std::shared_ptr<engine::AudioMixerGroup> FindNeededMixerGroup(MixerGroup mixerGroup) const;
  int PriorityAt(engine::Vector3 soundPosition) const;
  void PlaySoundAtPosition(engine::Vector3 soundPosition, std::shared_ptr<engine::AudioClip> clip,
                           std::shared_ptr<engine::AudioMixerGroup> audioMixerGroup,
                           engine::AudioSource& source, int priority,
                           std::optional<FuncNSource>& funcNSource, bool loop = false,
                           float volume = 1.0f, float spatialBlend = 1.0f,
                           float maxDistance = 50.0f);
  void PlaySoundLoop(engine::AudioSource& source, std::optional<FuncNSource>& setCallbackFunc);
  static void StopSoundLoop(engine::AudioSource* source);

 private:
  engine::Routine PlaySoundCor(engine::Ref<engine::AudioSource> source);
  engine::Routine PlayMusicClipCor(std::shared_ptr<engine::AudioClip> clip, float volume,
                                   bool forcedChange);
  void StartMusicRoutine(std::shared_ptr<engine::AudioClip> clip, float volume, bool forced);
  void StopMusicRoutine();
};

}  // namespace game
