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
  for (AudioSource* s : sources_) s->service_ = nullptr;
  for (AudioListener* l : listeners_) l->service_ = nullptr;
}

AudioBackend& AudioService::backend() {
  return playback_->backend();
}

void AudioService::Add(AudioSource& source) {
  if (source.service_) return;
  source.service_ = this;
  source.voice_ = playback_->CreateVoice();
  source.index_ = static_cast<int>(sources_.size());
  source.seenTransformChange_ = ~std::uint64_t{0};
  sources_.push_back(&source);
}

void AudioService::Remove(AudioSource& source) {
  if (source.service_ != this) return;
  playback_->DestroyVoice(source.voice_);
  // Swap-remove: the order of sources means nothing to the sound.
  AudioSource* last = sources_.back();
  sources_[static_cast<std::size_t>(source.index_)] = last;
  last->index_ = source.index_;
  sources_.pop_back();
  source.service_ = nullptr;
  source.index_ = -1;
}

void AudioService::Add(AudioListener& listener) {
  Remove(listener);
  listeners_.push_back(&listener);
  listener.service_ = this;
}

void AudioService::Remove(AudioListener& listener) {
  std::erase(listeners_, &listener);
  listener.service_ = nullptr;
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
  for (AudioSource* s : sources_) s->PushSettings();
  playback_->Sync();
}

}  // namespace engine
