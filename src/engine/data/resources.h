#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"

namespace engine {

// Data assets kept in data/Resources/<folder> (the item definitions live in
// "Items"). Files load in name order; a broken one is logged and skipped.
struct Resources {
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    std::filesystem::path dir = Application::dataPath() / "Resources" / folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.is_regular_file() && e.path().extension() == ".json")
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const auto& n : names) {
      std::string rel = "Resources/" + folder + "/" + n;
      if (auto a = Assets::Get<T>(rel)) {
        out.push_back(std::move(*a));
      } else {
        Debug::Log(a.error().Text());
      }
    }
    return out;
  }
};

}  // namespace engine
