#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

  ~OpenAlBackend() override {
    alcMakeContextCurrent(context_);
    for (Channel& c : channels_) {
      alSourceStop(c.source);
      alSourcei(c.source, AL_BUFFER, 0);
      alDeleteSources(1, &c.source);
    }
    for (auto& [key, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  // Creates up to `wanted` sources; a device may refuse some (OpenAL Soft's default limit is
  // 256), and we keep what it gave.
  bool CreateChannels(int wanted) {
    for (int i = 0; i < wanted; ++i) {
      ALuint source = 0;
      alGetError();
      alGenSources(1, &source);
      if (alGetError() != AL_NO_ERROR) break;
      // We attenuate ourselves, so that the roll-off is the same with and without a device;
      // the device only pans.
      alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(source, AL_POSITION, 0, 0, 0);
      alSourcef(source, AL_GAIN, 0.0f);
      channels_.push_back({source, nullptr, true});
    }
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
      defer_ = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
      process_ = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
    return !channels_.empty();
  }

  std::string_view name() const override { return "OpenAL Soft"; }
  bool hasDevice() const override { return true; }
  int channelCount() const override { return static_cast<int>(channels_.size()); }

  void Start(int channel, const std::shared_ptr<AudioClip>& clip, float offset,
             bool loop) override {
    Channel& c = channels_.at(static_cast<std::size_t>(channel));
    ALuint buffer = BufferFor(clip);
    alSourceStop(c.source);
    alSourcei(c.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(c.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(c.source, AL_SEC_OFFSET, offset);
    alSourcePlay(c.source);
    c.clip = clip;
  }

  void Stop(int channel) override {
    Channel& c = channels_.at(static_cast<std::size_t>(channel));
    alSourceStop(c.source);
    alSourcei(c.source, AL_BUFFER, 0);
    c.clip.reset();
  }

  void SetPaused(int channel, bool paused) override {
    Channel& c = channels_.at(static_cast<std::size_t>(channel));
    if (!c.clip) return;
    if (paused) {
      alSourcePause(c.source);
    } else {
      ALint state = 0;
      alGetSourcei(c.source, AL_SOURCE_STATE, &state);
      if (state == AL_PAUSED) alSourcePlay(c.source);
    }
  }

  void SetLoop(int channel, bool loop) override {
    alSourcei(channels_.at(static_cast<std::size_t>(channel)).source, AL_LOOPING,
              loop ? AL_TRUE : AL_FALSE);
  }

  void SetParams(int channel, float gain, Vector3 position, bool positional) override {
    Channel& c = channels_.at(static_cast<std::size_t>(channel));
    alSourcef(c.source, AL_GAIN, gain);
    if (positional != c.relative) {
      // Non-positional sounds sit on the listener (relative origin): centred, unpanned.
      alSourcei(c.source, AL_SOURCE_RELATIVE, positional ? AL_FALSE : AL_TRUE);
      c.relative = !positional;
      if (!positional) alSource3f(c.source, AL_POSITION, 0, 0, 0);
    }
    // OpenAL is right-handed with -z forward; our world has +z forward.
    if (positional) alSource3f(c.source, AL_POSITION, position.x, position.y, -position.z);
  }

  void SetListener(Vector3 position, Vector3 forward, Vector3 up) override {
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void BeginBatch() override {
    if (defer_) defer_();
  }
  void EndBatch() override {
    if (process_) process_();
    ForgetUnusedBuffers();
  }

 private:
  struct Channel {
    ALuint source;
    std::shared_ptr<AudioClip> clip;  // keeps the buffer's clip alive while attached
    bool relative;
  };
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    ALuint buffer;
  };

  // One AL buffer per clip, uploaded on first play.
  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    // A dead entry at the same address belongs to a freed clip; its buffer is not attached
    // (attached clips are kept alive by their channel), so it can go.
    if (it != buffers_.end() && it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      buffers_.erase(it);
      it = buffers_.end();
    }
    if (it != buffers_.end()) return it->second.buffer;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    auto data = clip->data();
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 static_cast<ALsizei>(data.size_bytes()), clip->frequency());
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
  }

  void ForgetUnusedBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<Channel> channels_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  LPALDEFERUPDATESSOFT defer_ = nullptr;
  LPALPROCESSUPDATESSOFT process_ = nullptr;
};

}  // namespace

Result<std::unique_ptr<AudioBackend>> OpenOpenAlBackend(const std::string& deviceName,
                                                        int channels) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    return MakeError(deviceName.empty() ? "no default sound device"
                                        : "sound device '" + deviceName + "' did not open");
  }
  // Ask for as many mono sources as channels, so the device does not stop short of them.
  ALCint attributes[] = {ALC_MONO_SOURCES, channels, ALC_STEREO_SOURCES, channels, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return MakeError("no OpenAL context on the sound device");
  }
  alDistanceModel(AL_NONE);
  auto backend = std::make_unique<OpenAlBackend>(device, context);
  if (!backend->CreateChannels(channels)) return MakeError("the sound device gave no sources");
  return std::unique_ptr<AudioBackend>(std::move(backend));
}

}  // namespace engine
