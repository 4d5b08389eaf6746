#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_playback.h"
#include "engine/core/component.h"
#include "engine/core/service.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioService;

// Plays clips from its object's position. A handle: the sound itself lives in the world's
// AudioService. The fields are read at every Play and once a frame, so changing one while
// the clip plays takes effect by the end of the frame. A source on an inactive object (or a
// disabled source) is silent and not playing: Play does nothing and disabling stops it.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  // A copy (Instantiate) takes the fields; it starts silent.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;  // what Play plays; assigning another stops the old one
  float volume = 1;                 // 0..1
  bool loop = false;                // Play repeats the clip until Stop or loop = false
  int priority = 128;               // 0..256, lower is more important when sounds crowd
  float spatialBlend = 0;           // 0 flat (no roll-off), 1 fully positioned
  float minDistance = 1;            // metres at full volume
  float maxDistance = 500;          // metres at which the linear roll-off reaches silence
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  // none: straight to the listener
  bool playOnAwake = true;  // Play when the source becomes active and enabled

  // True while the clip or a one-shot sounds (false while paused).
  bool isPlaying() const;
  // Seconds into the clip; setting it moves the playing clip there.
  float time() const;
  void time(float seconds);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays clip once over whatever this source plays, at volume x volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioService;
  // Copies the fields and the position into the voice.
  void PushSettings();
  bool Ready() const { return record_ && isActiveAndEnabled(); }

  // The service and this source's place in its list, while the voice exists.
  ServiceRecord<AudioService> record_;
  AudioPlayback::VoiceId voice_;
  std::uint64_t seenTransformChange_ = ~std::uint64_t{0};
};

}  // namespace engine
