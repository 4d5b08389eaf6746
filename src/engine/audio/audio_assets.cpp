// The audio asset loaders that scene data uses for clip, mixer and mixer-group fields.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/clip_cache.h"
#include "engine/core/application.h"

namespace engine {
namespace {

// The data-relative form of a full asset path, for names in errors and as cache keys.
std::string DataRelative(const std::filesystem::path& file) {
  std::filesystem::path rel = file.lexically_relative(Application::dataPath());
  if (rel.empty() || *rel.begin() == "..") return file.generic_string();
  return rel.generic_string();
}

}  // namespace

ClipResult AssetLoader<AudioClip>::Load(const std::filesystem::path& file) {
  return LoadAudioClip(file, DataRelative(file));
}

MixerResult AssetLoader<AudioMixer>::Load(const std::filesystem::path& file) {
  return AudioMixer::Load(file, DataRelative(file));
}

Result<std::shared_ptr<AudioMixerGroup>> AssetLoader<AudioMixerGroup>::Load(
    const std::filesystem::path& file) {
  std::string full = DataRelative(file);
  std::size_t hash = full.rfind('#');
  if (hash == std::string::npos || hash + 1 == full.size())
    return MakeError("a mixer group is written 'mixer.json#Group', not '" + full + "'");
  // Through the asset cache, so every group field and every mixer field share one mixer.
  auto mixer = Assets::Get<AudioMixer>(full.substr(0, hash));
  if (!mixer) return mixer.error();
  auto groups = (*mixer)->FindMatchingGroups(full.substr(hash + 1));
  if (groups.empty())
    return MakeError("mixer '" + full.substr(0, hash) + "' has no group '" + full.substr(hash + 1) +
                     "'");
  return groups.front();
}

}  // namespace engine
