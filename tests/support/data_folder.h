#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// A fresh game data folder for one test, made the engine's data folder while
// it lives: scene, prefab and asset tests write their build list, scenes and
// assets into it. Loaded assets are forgotten on the way in and out, so one
// test's files never answer for another's. On destruction the data folder
// the engine had before comes back and the folder is removed.
class DataFolder {
 public:
  explicit DataFolder(const std::string& tag);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  // `relative` joined to the folder.
  std::filesystem::path operator/(const std::string& relative) const { return dir_ / relative; }
  // Writes `bytes` to `relative` (making its folders), replacing what was there.
  std::filesystem::path Write(const std::string& relative, std::string_view bytes) const;
  // Copies the file `from` (the shipped mixer, say) in as `relative`.
  void Copy(const std::filesystem::path& from, const std::string& relative) const;

 private:
  std::filesystem::path dir_, previous_;
};

}  // namespace testing_support
