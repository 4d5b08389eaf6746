#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector3.h"

namespace engine {

class AudioBackend;
class AudioClip;
class AudioMixerGroup;

// How one voice sounds; its owner (an AudioSource) writes these, the playback reads them at
// every Play and every Sync.
struct VoiceSettings {
  float volume = 1;                        // 0..1, scales everything the voice plays
  bool loop = false;                       // the main clip repeats (one-shots never do)
  int priority = 128;                      // 0..256; lower is more important when channels run out
  float spatialBlend = 0;                  // 0 flat (no roll-off, centred), 1 fully positioned
  float minDistance = 1;                   // metres: full volume up to here
  float maxDistance = 500;                 // metres: silent from here (linear roll-off in between)
  AudioMixerGroup* outputGroup = nullptr;  // none plays straight to the listener
  Vector3 position;                        // world position of the voice
};

// Linear roll-off: 1 up to minDistance, 0 from maxDistance, a straight line in between.
float LinearRollOff(float distance, float minDistance, float maxDistance);

// The state of everything that sounds: voices (one per AudioSource), each with a main clip
// and any number of one-shots mixed over it, mapped onto the backend's channels.
// The clocks are ours and advance with the game's frame time (Advance), on every backend,
// so a clip "plays" for exactly its length with or without a device. When sounds outnumber
// channels, the less important (higher priority number) go virtual: their clocks run but
// they are not heard until a channel frees up.
class AudioPlayback {
 public:
  // Names a voice; a voice slot freed and handed out again gets a new
  // generation, so a source's stale id never reaches the next voice there.
  using VoiceId = Handle<struct AudioVoiceTag>;

  explicit AudioPlayback(std::unique_ptr<AudioBackend> backend);
  ~AudioPlayback();
  AudioPlayback(const AudioPlayback&) = delete;
  AudioPlayback& operator=(const AudioPlayback&) = delete;

  AudioBackend& backend() const { return *backend_; }

  // A new silent voice. Slots are reused after DestroyVoice, ids are not.
  VoiceId CreateVoice();
  // Stops everything the voice plays and frees it.
  void DestroyVoice(VoiceId voice);

  VoiceSettings& settings(VoiceId voice);
  // The clip Play plays. Assigning a different clip stops the main clip (one-shots go on).
  void SetClip(VoiceId voice, std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& clip(VoiceId voice) const;

  // Starts the clip from its beginning (restarting it if it plays). No clip: nothing.
  void Play(VoiceId voice);
  // Plays clip once over whatever the voice plays; volumeScale multiplies the voice volume.
  void PlayOneShot(VoiceId voice, std::shared_ptr<AudioClip> clip, float volumeScale);
  // Stops the main clip and every one-shot.
  void Stop(VoiceId voice);
  // Holds and resumes everything the voice plays, where it was.
  void Pause(VoiceId voice);
  void UnPause(VoiceId voice);

  // True while the main clip or a one-shot sounds (not while paused).
  bool IsPlaying(VoiceId voice) const;
  // Seconds into the main clip (0 when it is stopped).
  float Time(VoiceId voice) const;
  // Moves the main clip to `seconds` (clamped into the clip).
  void SetTime(VoiceId voice, float seconds);

  // The listener; volume is the global 0..1 factor over everything.
  void SetListener(Vector3 position, Vector3 forward, Vector3 up);
  void listenerVolume(float volume);
  float listenerVolume() const { return listenerVolume_; }

  // Moves every unpaused clock on by seconds; clips that reach their end stop.
  void Advance(float seconds);
  // Hands the current gains, positions and loop flags to the backend, and gives freed
  // channels to virtual sounds. Call once per frame after objects have moved.
  void Sync();

  // Number of voices that exist (for diagnostics and tests).
  int voiceCount() const { return liveVoices_; }
  // The gain last handed to the backend for the voice's main clip, or -1 if it has no
  // channel: what a listener hears, for tests and debugging overlays.
  float mainGain(VoiceId voice) const;

 private:
  struct Sound {
    std::uint32_t id = 0;
    std::shared_ptr<AudioClip> clip;
    double time = 0;  // double: a long loop must not lose frames to rounding
    float volumeScale = 1;
    bool paused = false;
    int channel = -1;  // -1: virtual
  };
  struct Voice {
    bool alive = false;
    std::uint32_t generation = 0;  // of the id handed out for this slot
    VoiceSettings settings;
    std::shared_ptr<AudioClip> clip;
    bool hasMain = false;
    Sound main;
    std::vector<Sound> oneShots;
  };
  struct Channel {
    bool used = false;
    std::uint32_t voice = 0;  // slot in voices_
    std::uint32_t sound = 0;
    float gain = -1;
    Vector3 position;
    bool positional = false;
    bool loop = false;
  };

  Voice& At(VoiceId voice);
  const Voice& At(VoiceId voice) const;
  Sound* FindSound(Voice& v, std::uint32_t id);
  // A channel for a sound of the given priority, taking one from a less important sound
  // if all are busy; -1 if none can be had.
  int AcquireChannel(int priority);
  void Release(Sound& sound);
  void StartOnChannel(Voice& v, std::uint32_t slot, Sound& sound, bool loop);
  float GainOf(const Voice& v, const Sound& sound) const;
  void PushParams(Voice& v, Sound& sound, bool loop, bool force);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  std::vector<std::uint32_t> freeVoices_;
  std::vector<Channel> channels_;
  int liveVoices_ = 0;
  std::uint32_t nextSoundId_ = 1;
  bool mayHaveVirtual_ = false;
  Vector3 listenerPosition_;
  Vector3 listenerForward_{0, 0, 1};
  Vector3 listenerUp_{0, 1, 0};
  bool listenerDirty_ = true;
  float listenerVolume_ = 1;
};

}  // namespace engine
