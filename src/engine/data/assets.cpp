/*
 * Path joining, error placing and the shared map behind the asset cache.
 */
#include "engine/data/assets.h"

#include "engine/core/application.h"

namespace engine {

std::filesystem::path Assets::FullPath(const std::string& relativePath) {
  return Application::dataPath() / relativePath;
}

Error Assets::Placed(Error error, const std::filesystem::path& full,
                     const std::string& relativePath) {
  if (error.place.empty() || error.place == full.string()) error.place = relativePath;
  return error;
}

Assets::CacheMap& Assets::Cache() {
  // Built on first use, so a load during static initialisation finds a ready map.
  static CacheMap cache;
  return cache;
}

}  // namespace engine
