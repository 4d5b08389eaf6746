#include "engine/data/assets.h"

#include "engine/core/application.h"

namespace engine {

std::filesystem::path Assets::FullPath(const std::string& relativePath) {
  return Application::dataPath() / relativePath;
}

Assets::CacheMap& Assets::Cache() {
  static CacheMap cache;
  return cache;
}

}  // namespace engine
