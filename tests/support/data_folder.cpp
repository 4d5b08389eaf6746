/*
 * Points the engine at a temporary data folder for the lifetime of one object, then puts the old
 * path back. The path and the asset cache are shared by the whole process, so nested instances
 * must end in reverse order.
 */
#include "support/data_folder.h"

#include "engine/core/application.h"
#include "engine/data/assets.h"
#include "support/test_paths.h"

namespace testing_support {

DataFolder::DataFolder(const std::string& tag)
    : dir_(FreshTempDir(tag)), previous_(engine::Application::dataPath()) {
  engine::Application::dataPath(dir_);
  engine::Assets::Clear();
}

DataFolder::~DataFolder() {
  engine::Application::dataPath(previous_);
  engine::Assets::Clear();
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::filesystem::path DataFolder::Write(const std::string& relative, std::string_view bytes) const {
  std::filesystem::path file = dir_ / relative;
  WriteFile(file, bytes);
  return file;
}

void DataFolder::Copy(const std::filesystem::path& from, const std::string& relative) const {
  std::filesystem::path to = dir_ / relative;
  // copy_file does not create missing folders.
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace testing_support
