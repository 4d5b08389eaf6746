/*
 * Opens the sound backend for one world and drives the playback from the frame loop. Enabled
 * sources get a voice and a place in sources_ through Add and lose both in Remove. OnInput
 * advances the clocks; OnEndFrame gathers the listener and each source's settings, then has the
 * playback send them on.
 */
#include "engine/audio/audio_service.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_playback.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

namespace {
AudioBackendOptions& Options() {
  static AudioBackendOptions options{AudioBackendKind::Silent, "", 64};
  return options;
}
}  // namespace

void AudioService::backendOptions(const AudioBackendOptions& options) {
  Options() = options;
}
const AudioBackendOptions& AudioService::backendOptions() {
  return Options();
}

AudioService::AudioService(World& world) : world_(world) {
  AudioBackendChoice choice = CreateAudioBackend(Options());
  if (!choice.fallbackReason.empty())
    Debug::Log("Audio: " + choice.fallbackReason + ", playing without sound");
  playback_ = std::make_unique<AudioPlayback>(std::move(choice.backend));
}

AudioService::~AudioService() {
  // The world tears objects down first; anything left must not call back into us.
  for (AudioSource* s : sources_) s->record_.Clear();
  for (AudioListener* l : listeners_) l->record_.Clear();
}

AudioBackend& AudioService::backend() {
  return playback_->backend();
}

void AudioService::Add(AudioSource& source) {
  if (source.record_) return;
  source.voice_ = playback_->CreateVoice();
  // A new voice has default settings, so this value makes the first PushSettings copy the
  // position.
  source.seenTransformChange_ = ~std::uint64_t{0};
  source.record_.Bind(*this, static_cast<int>(sources_.size()));
  sources_.push_back(&source);
}

void AudioService::Remove(AudioSource& source) {
  if (source.record_.service() != this) return;
  playback_->DestroyVoice(source.voice_);
  source.voice_ = {};
  // Swap-remove: the order of sources means nothing to the sound.
  int index = source.record_.index();
  // With A, B, C, D and B leaving, D moves to index 1 and its record follows. A last source that
  // leaves takes its own place, so its record is cleared only after Move.
  AudioSource* last = sources_.back();
  sources_[static_cast<std::size_t>(index)] = last;
  last->record_.Move(index);
  sources_.pop_back();
  source.record_.Clear();
}

void AudioService::Add(AudioListener& listener) {
  // The latest enabled listener is heard from: joining again moves it last.
  Remove(listener);
  listeners_.push_back(&listener);
  listener.record_.Bind(*this);
}

void AudioService::Remove(AudioListener& listener) {
  if (listener.record_.service() != this) return;
  // Order matters here: when the latest listener leaves, the one before it is heard again.
  std::erase(listeners_, &listener);
  listener.record_.Clear();
}

void AudioService::OnInput() {
  playback_->Advance(world_.time().unscaledDeltaTime);
}

void AudioService::OnEndFrame() {
  if (AudioListener* l = listener()) {
    const Transform& t = l->transform();
    playback_->SetListener(t.position(), t.forward(), t.up());
  }
  playback_->listenerVolume(AudioListener::volume());
  // Sync reads these settings, so they go in first; a clip changed here can free a channel that
  // Sync gives away at once.
  for (AudioSource* s : sources_) s->PushSettings();
  playback_->Sync();
}

}  // namespace engine
