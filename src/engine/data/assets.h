#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

// Each asset type (clips, sprites, controllers, timelines, prefabs, item
// definitions...) specialises AssetLoader in its own area:
//
//   template <> struct AssetLoader<AudioClip> {
//     // `file` is the full path; on failure set `error` and return nullptr.
//     static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file,
//                                            std::string& error);
//   };
//
// Scene fields of type std::shared_ptr<A> then take a path relative to the
// data folder ("sounds/alarm.wav").
template <class A>
struct AssetLoader;

// Loaded assets by path, loaded once and shared for the process.
class Assets {
 public:
  template <class A>
  static std::shared_ptr<A> Get(const std::string& relativePath, std::string& error) {
    auto key = std::make_pair(std::type_index(typeid(A)), relativePath);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end())
      return std::static_pointer_cast<A>(it->second);
    std::shared_ptr<A> asset = AssetLoader<A>::Load(FullPath(relativePath), error);
    if (asset) cache[key] = asset;
    return asset;
  }
  // Loaded assets stay until cleared (tests that rewrite files clear them).
  static void Clear() { Cache().clear(); }
  // The data folder joined with `relativePath`.
  static std::filesystem::path FullPath(const std::string& relativePath);

 private:
  struct KeyHash {
    std::size_t operator()(const std::pair<std::type_index, std::string>& k) const {
      return k.first.hash_code() ^ std::hash<std::string>()(k.second);
    }
  };
  using CacheMap =
      std::unordered_map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, KeyHash>;
  static CacheMap& Cache();
};

}  // namespace engine
