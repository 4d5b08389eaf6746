/*
 * Forwards a component's fields and calls to its voice in the world's AudioPlayback. Enabling
 * joins the AudioService, which fills in record_ and voice_; while the source is not ready, calls
 * do nothing and the getters report silence. Calls that start or move a sound push the fields
 * first, and the service pushes them again at the end of each frame.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_service.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/register.h"

namespace engine {

// Leaves out record_ and voice_, so two sources never share a voice. A new field must be added to
// this list, or copies get its default.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      priority(other.priority),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() {
  record_.Leave(*this);
}

void AudioSource::OnEnable() {
  gameObject().world().GetService<AudioService>().Add(*this);
  // Play needs the voice that Add creates. It runs at every enabling, not just the first.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  record_.Leave(*this);
}

// Needs a bound record_: callers either check Ready or are the service walking its own list.
void AudioSource::PushSettings() {
  AudioPlayback& playback = record_.service()->playback();
  VoiceSettings& s = playback.settings(voice_);
  s.volume = volume;
  s.loop = loop;
  s.priority = priority;
  s.spatialBlend = spatialBlend;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  s.outputGroup = outputAudioMixerGroup.get();
  std::uint64_t change = transform().changeCount();
  if (change != seenTransformChange_) {
    s.position = transform().position();
    seenTransformChange_ = change;
  }
  playback.SetClip(voice_, clip);
}

bool AudioSource::isPlaying() const {
  return Ready() && record_.service()->playback().IsPlaying(voice_);
}

float AudioSource::time() const {
  return Ready() ? record_.service()->playback().Time(voice_) : 0.0f;
}

void AudioSource::time(float seconds) {
  if (!Ready()) return;
  // Pushing first lets a newly assigned clip stop the old one, so the seek cannot land in a clip
  // that was replaced.
  PushSettings();
  record_.service()->playback().SetTime(voice_, seconds);
}

void AudioSource::Play() {
  if (!Ready()) return;
  PushSettings();
  record_.service()->playback().Play(voice_);
}

void AudioSource::Stop() {
  if (Ready()) record_.service()->playback().Stop(voice_);
}

void AudioSource::Pause() {
  if (Ready()) record_.service()->playback().Pause(voice_);
}

void AudioSource::UnPause() {
  if (Ready()) record_.service()->playback().UnPause(voice_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!Ready()) return;
  PushSettings();
  record_.service()->playback().PlayOneShot(voice_, std::move(oneShot), volumeScale);
}

}  // namespace engine

// The copy constructor and this list both name the fields, so a new one needs an entry in each.
ENGINE_REGISTER_COMPONENT(engine::AudioSource, "AudioSource") {
  using engine::AudioSource;
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("priority", &AudioSource::priority)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause);
}
