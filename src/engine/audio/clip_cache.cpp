#include "engine/audio/clip_cache.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/audio/audio_clip.h"

namespace engine {

ClipResult LoadAudioClip(const std::filesystem::path& file, const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<AudioClip>> loaded;

  std::error_code ec;
  std::filesystem::path key = std::filesystem::weakly_canonical(file, ec);
  if (ec) key = std::filesystem::absolute(file).lexically_normal();
  std::lock_guard lock(mutex);
  auto it = loaded.find(key.string());
  if (it != loaded.end()) {
    if (auto clip = it->second.lock()) return clip;
  }
  ClipResult result = LoadWavFile(file, name);
  if (result) loaded[key.string()] = *result;
  // Drop entries whose clips are gone so the map stays as small as what is in use.
  std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
  return result;
}

}  // namespace engine
