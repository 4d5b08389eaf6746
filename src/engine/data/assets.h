#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/result.h"

namespace engine {

// Each asset type (clips, sprites, controllers, timelines, prefabs, item
// definitions...) specialises AssetLoader in its own area:
//
//   template <> struct AssetLoader<AudioClip> {
//     // `file` is the full path. Read it with ReadDataFile (core/file_read.h)
//     // so that a folder or a huge file is the usual one error.
//     static Result<std::shared_ptr<AudioClip>> Load(const std::filesystem::path& file);
//   };
//
// Scene fields of type std::shared_ptr<A> then take a path relative to the
// data folder ("sounds/alarm.wav").
template <class A>
struct AssetLoader;

namespace detail {

template <class A>
Result<std::shared_ptr<A>> LoadAsset(const std::filesystem::path& file) {
  return AssetLoader<A>::Load(file);
}

}  // namespace detail

// Loaded assets by path, loaded once and shared for the process.
class Assets {
 public:
  // The asset at `relativePath`, or why it cannot be loaded; the error is
  // placed at `relativePath` unless the loader named a place of its own.
  template <class A>
  static Result<std::shared_ptr<A>> Get(const std::string& relativePath) {
    auto key = std::make_pair(std::type_index(typeid(A)), relativePath);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end())
      return std::static_pointer_cast<A>(it->second);
    std::filesystem::path full = FullPath(relativePath);
    Result<std::shared_ptr<A>> asset = detail::LoadAsset<A>(full);
    if (!asset) return Placed(asset.error(), full, relativePath);
    if (!*asset) return MakeError("cannot be loaded", relativePath);
    cache[key] = *asset;
    return asset;
  }
  // Loaded assets stay until cleared (tests that rewrite files clear them).
  static void Clear() { Cache().clear(); }
  // The data folder joined with `relativePath`.
  static std::filesystem::path FullPath(const std::string& relativePath);

 private:
  // A loader names its file by the full path; messages show the data
  // folder's relative one.
  static Error Placed(Error error, const std::filesystem::path& full,
                      const std::string& relativePath);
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
