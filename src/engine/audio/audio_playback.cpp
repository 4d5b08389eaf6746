/*
 * Keeps a clock for each sound of every voice and maps the sounds onto the backend's limited
 * channels. Play and PlayOneShot create a sound under a fresh id and ask AcquireChannel for a
 * place; a sound left without one stays virtual until Sync finds it a free channel. Advance moves
 * the clocks and ends sounds, and Sync then sends what changed to the backend. A sound and its
 * channel point at each other, by channel index one way and by voice slot and sound id the other,
 * so both sides have to change together.
 */
#include "engine/audio/audio_playback.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"

namespace engine {

namespace {
// Frame times are floats: fifty frames of 0.02 s add up to a hair under one second. A clock
// this close to a clip's end has reached it, so a 1 s clip ends after exactly 50 such frames.
constexpr double kEndTolerance = 1e-6;
}  // namespace

float LinearRollOff(float distance, float minDistance, float maxDistance) {
  if (distance <= minDistance) return 1;
  // A maximum at or below the minimum makes a hard edge at minDistance and keeps the division
  // below from a zero or negative range. With limits 1 and 5, a distance of 2 gives 1 - 1/4 =
  // 0.75.
  if (distance >= maxDistance || maxDistance <= minDistance) return 0;
  return 1 - (distance - minDistance) / (maxDistance - minDistance);
}

// Reading the count through backend_ works because backend_ is declared before channels_. A
// negative count becomes zero channels, and then every sound stays virtual.
AudioPlayback::AudioPlayback(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)),
      channels_(static_cast<std::size_t>(std::max(backend_->channelCount(), 0))) {}

AudioPlayback::~AudioPlayback() {
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].used) backend_->Stop(static_cast<int>(i));
}

AudioPlayback::Voice& AudioPlayback::At(VoiceId voice) {
  if (voice.index >= voices_.size() || !voices_[voice.index].alive ||
      voices_[voice.index].generation != voice.generation)
    throw std::out_of_range("AudioPlayback: no such voice");
  return voices_[voice.index];
}

const AudioPlayback::Voice& AudioPlayback::At(VoiceId voice) const {
  return const_cast<AudioPlayback*>(this)->At(voice);
}

AudioPlayback::VoiceId AudioPlayback::CreateVoice() {
  std::uint32_t slot;
  if (!freeVoices_.empty()) {
    slot = freeVoices_.back();
    freeVoices_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(voices_.size());
    // Growing voices_ may move every voice, so a reference from settings() must not be kept across
    // CreateVoice.
    voices_.emplace_back();
  }
  // The generation outlives the voice: a slot last used under 7 comes back as 8, and ids still
  // holding 7 fail in At.
  std::uint32_t generation = voices_[slot].generation + 1;
  if (generation == 0) generation = 1;  // zero is no voice
  voices_[slot] = Voice{};
  voices_[slot].alive = true;
  voices_[slot].generation = generation;
  ++liveVoices_;
  return {slot, generation};
}

void AudioPlayback::DestroyVoice(VoiceId voice) {
  // Stop comes first: it throws on a stale id before anything changes, and it frees the channels,
  // which would otherwise stay marked as used for a voice that is gone.
  Stop(voice);
  std::uint32_t generation = voices_[voice.index].generation;
  voices_[voice.index] = Voice{};
  voices_[voice.index].generation = generation;
  freeVoices_.push_back(voice.index);
  --liveVoices_;
}

VoiceSettings& AudioPlayback::settings(VoiceId voice) {
  return At(voice).settings;
}

void AudioPlayback::SetClip(VoiceId voice, std::shared_ptr<AudioClip> clip) {
  Voice& v = At(voice);
  // Sources hand over their clip every frame, so the same clip must leave the running sound alone.
  if (v.clip == clip) return;
  if (v.hasMain) {
    Release(v.main);
    v.hasMain = false;
  }
  v.clip = std::move(clip);
}

const std::shared_ptr<AudioClip>& AudioPlayback::clip(VoiceId voice) const {
  return At(voice).clip;
}

AudioPlayback::Sound* AudioPlayback::FindSound(Voice& v, std::uint32_t id) {
  if (v.hasMain && v.main.id == id) return &v.main;
  for (Sound& s : v.oneShots)
    if (s.id == id) return &s;
  return nullptr;
}

// The returned channel is not yet marked as used; StartOnChannel does that, so the caller has to
// follow up with it.
int AudioPlayback::AcquireChannel(int priority) {
  int victim = -1;
  int victimPriority = priority;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    const Channel& c = channels_[i];
    if (!c.used) return static_cast<int>(i);
    int p = voices_[c.voice].settings.priority;
    // Only a strictly larger number loses its channel, so sounds of equal priority never take from
    // each other. For a new sound of 128 against busy ones at 100, 200 and 250, the victim is the
    // one at 250.
    if (p > victimPriority) {
      victim = static_cast<int>(i);
      victimPriority = p;
    }
  }
  if (victim < 0) return -1;
  // The less important sound goes on silently and may come back when a channel frees.
  Channel& c = channels_[static_cast<std::size_t>(victim)];
  Sound* taken = FindSound(voices_[c.voice], c.sound);
  if (taken) taken->channel = -1;
  backend_->Stop(victim);
  c = Channel{};
  mayHaveVirtual_ = true;
  return victim;
}

// Dropping the clip marks a one-shot as finished, and Advance erases it by that. For a main sound
// the caller must clear hasMain or refill main, as other methods read main.clip unchecked.
void AudioPlayback::Release(Sound& sound) {
  if (sound.channel >= 0) {
    backend_->Stop(sound.channel);
    channels_[static_cast<std::size_t>(sound.channel)] = Channel{};
    sound.channel = -1;
  }
  sound.clip.reset();
}

float AudioPlayback::GainOf(const Voice& v, const Sound& sound) const {
  const VoiceSettings& s = v.settings;
  float gain =
      std::clamp(s.volume, 0.0f, 1.0f) * std::max(sound.volumeScale, 0.0f) * listenerVolume_;
  if (s.outputGroup) gain *= s.outputGroup->gain();
  float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  if (blend > 0) {
    float roll = LinearRollOff(Vector3::Distance(s.position, listenerPosition_), s.minDistance,
                               s.maxDistance);
    // Blends between no roll-off and the full one: with roll 0.2 and blend 0.5 the factor is 1 +
    // (0.2 - 1) * 0.5 = 0.6.
    gain *= 1 + (roll - 1) * blend;
  }
  return gain;
}

// The channel remembers what the backend was last told, so an unchanged sound costs no calls, nor
// does a flat one that only moves. A forced push sends gain and position regardless and leaves the
// loop flag to the Start that follows.
void AudioPlayback::PushParams(Voice& v, Sound& sound, bool loop, bool force) {
  Channel& c = channels_[static_cast<std::size_t>(sound.channel)];
  float gain = GainOf(v, sound);
  bool positional = v.settings.spatialBlend > 0;
  if (force || gain != c.gain || positional != c.positional ||
      (positional && !(v.settings.position == c.position))) {
    backend_->SetParams(sound.channel, gain, v.settings.position, positional);
    c.gain = gain;
    c.positional = positional;
    c.position = v.settings.position;
  }
  if (!force && loop != c.loop) backend_->SetLoop(sound.channel, loop);
  c.loop = loop;
}

void AudioPlayback::StartOnChannel(Voice& v, std::uint32_t slot, Sound& sound, bool loop) {
  Channel& c = channels_[static_cast<std::size_t>(sound.channel)];
  c.used = true;
  c.voice = slot;
  c.sound = sound.id;
  // Gain and position first, so the first samples already sound where and how loud they should.
  PushParams(v, sound, loop, true);
  backend_->Start(sound.channel, sound.clip, static_cast<float>(sound.time), loop);
  // Start begins playing, so a sound paused while virtual, or moved by SetTime while paused, is
  // held again here.
  if (sound.paused) backend_->SetPaused(sound.channel, true);
}

void AudioPlayback::Play(VoiceId voice) {
  Voice& v = At(voice);
  if (!v.clip) return;
  int channel = -1;
  if (v.hasMain && v.main.channel >= 0) {
    channel = v.main.channel;  // restart in place
  } else {
    if (v.hasMain) Release(v.main);
    channel = AcquireChannel(v.settings.priority);
  }
  v.main = Sound{nextSoundId_++, v.clip, 0, 1, false, channel};
  v.hasMain = true;
  // Play also resumes one-shots held by Pause, as the whole source is told to play.
  for (Sound& s : v.oneShots) {
    if (s.paused && s.channel >= 0) backend_->SetPaused(s.channel, false);
    s.paused = false;
  }
  if (channel >= 0)
    StartOnChannel(v, voice.index, v.main, v.settings.loop);
  else
    mayHaveVirtual_ = true;
}

void AudioPlayback::PlayOneShot(VoiceId voice, std::shared_ptr<AudioClip> clip, float volumeScale) {
  Voice& v = At(voice);
  if (!clip) return;
  int channel = AcquireChannel(v.settings.priority);
  // Acquiring may have taken a channel from this same voice; find sounds afresh afterwards.
  v.oneShots.push_back(Sound{nextSoundId_++, std::move(clip), 0, volumeScale, false, channel});
  if (channel >= 0)
    StartOnChannel(v, voice.index, v.oneShots.back(), false);
  else
    mayHaveVirtual_ = true;
}

void AudioPlayback::Stop(VoiceId voice) {
  Voice& v = At(voice);
  if (v.hasMain) Release(v.main);
  v.hasMain = false;
  for (Sound& s : v.oneShots) Release(s);
  v.oneShots.clear();
}

void AudioPlayback::Pause(VoiceId voice) {
  Voice& v = At(voice);
  // A virtual sound just gets the flag, which StartOnChannel applies once it has a channel.
  auto hold = [&](Sound& s) {
    if (!s.paused && s.channel >= 0) backend_->SetPaused(s.channel, true);
    s.paused = true;
  };
  if (v.hasMain) hold(v.main);
  for (Sound& s : v.oneShots) hold(s);
}

void AudioPlayback::UnPause(VoiceId voice) {
  Voice& v = At(voice);
  auto resume = [&](Sound& s) {
    if (s.paused && s.channel >= 0) backend_->SetPaused(s.channel, false);
    s.paused = false;
  };
  if (v.hasMain) resume(v.main);
  for (Sound& s : v.oneShots) resume(s);
}

bool AudioPlayback::IsPlaying(VoiceId voice) const {
  const Voice& v = At(voice);
  if (v.hasMain && !v.main.paused) return true;
  for (const Sound& s : v.oneShots)
    if (!s.paused) return true;
  return false;
}

float AudioPlayback::Time(VoiceId voice) const {
  const Voice& v = At(voice);
  return v.hasMain ? static_cast<float>(v.main.time) : 0.0f;
}

void AudioPlayback::SetTime(VoiceId voice, float seconds) {
  Voice& v = At(voice);
  if (!v.hasMain || std::isnan(seconds)) return;
  float length = v.main.clip->length();
  // The end itself is out of reach: seeking to 5 in a 2 s clip lands one float step below 2, and
  // the next Advance ends or wraps it unless it is paused.
  v.main.time = std::clamp(seconds, 0.0f, std::nextafter(length, 0.0f));
  // A sound on a channel is started again at the new offset; a virtual one only needs its clock,
  // which is read when it gets a channel.
  if (v.main.channel >= 0) StartOnChannel(v, voice.index, v.main, v.settings.loop);
}

void AudioPlayback::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
  if (position == listenerPosition_ && forward == listenerForward_ && up == listenerUp_) return;
  listenerPosition_ = position;
  listenerForward_ = forward;
  listenerUp_ = up;
  listenerDirty_ = true;
}

void AudioPlayback::listenerVolume(float volume) {
  if (std::isnan(volume)) return;
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioPlayback::Advance(float seconds) {
  if (!(seconds > 0)) return;
  for (Voice& v : voices_) {
    if (!v.alive) continue;
    if (v.hasMain && !v.main.paused) {
      double length = v.main.clip->length();
      v.main.time += seconds;
      if (v.main.time >= length - kEndTolerance) {
        if (v.settings.loop) {
          // A long frame may pass the end several times: at 1.9 of a 2 s clip, a step of 4.3 gives
          // 6.2 and wraps to 0.2.
          v.main.time = std::fmod(v.main.time, length);
          // A clock just under the length comes through fmod unchanged, so it is set to the start
          // by hand.
          if (v.main.time >= length - kEndTolerance) v.main.time = 0;
        } else {
          Release(v.main);
          v.hasMain = false;
        }
      }
    }
    for (Sound& s : v.oneShots) {
      if (s.paused) continue;
      s.time += seconds;
      if (s.time >= s.clip->length() - kEndTolerance) Release(s);
    }
    // Erasing inside the loop above would invalidate its iterator.
    std::erase_if(v.oneShots, [](const Sound& s) { return !s.clip; });
  }
}

void AudioPlayback::Sync() {
  backend_->BeginBatch();
  if (listenerDirty_) {
    backend_->SetListener(listenerPosition_, listenerForward_, listenerUp_);
    listenerDirty_ = false;
  }
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (!c.used) continue;
    Voice& v = voices_[c.voice];
    Sound* s = FindSound(v, c.sound);
    if (!s) continue;
    PushParams(v, *s, s == &v.main && v.settings.loop, false);
  }
  // The flag spares the search while no sound is waiting. It is raised again below if the channels
  // run out first, so the remaining sounds are tried at the next Sync.
  if (mayHaveVirtual_) {
    // Give free channels back to virtual sounds, the most important first, resuming them at
    // the point their clocks reached.
    mayHaveVirtual_ = false;
    struct Waiting {
      std::uint32_t voice;
      std::uint32_t sound;
      int priority;
    };
    std::vector<Waiting> waiting;
    for (std::uint32_t id = 0; id < voices_.size(); ++id) {
      Voice& v = voices_[id];
      if (!v.alive) continue;
      if (v.hasMain && v.main.channel < 0) waiting.push_back({id, v.main.id, v.settings.priority});
      for (Sound& s : v.oneShots)
        if (s.channel < 0) waiting.push_back({id, s.id, v.settings.priority});
    }
    // Equal priorities keep the order of collection: by voice slot, with the main sound before its
    // one-shots.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const Waiting& a, const Waiting& b) { return a.priority < b.priority; });
    for (const Waiting& w : waiting) {
      auto free = std::find_if(channels_.begin(), channels_.end(),
                               [](const Channel& c) { return !c.used; });
      if (free == channels_.end()) {
        mayHaveVirtual_ = true;
        break;
      }
      Voice& v = voices_[w.voice];
      Sound* s = FindSound(v, w.sound);
      s->channel = static_cast<int>(free - channels_.begin());
      StartOnChannel(v, w.voice, *s, s == &v.main && v.settings.loop);
    }
  }
  backend_->EndBatch();
}

float AudioPlayback::mainGain(VoiceId voice) const {
  const Voice& v = At(voice);
  if (!v.hasMain || v.main.channel < 0) return -1;
  // This is the value of the last push, so a changed volume shows only after the next Sync or
  // start.
  return channels_[static_cast<std::size_t>(v.main.channel)].gain;
}

}  // namespace engine
