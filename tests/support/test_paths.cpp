/*
 * Gives tests directories of their own and reads or writes whole files in binary mode, so bytes
 * pass through unchanged.
 */
#include "support/test_paths.h"

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace testing_support {

// The counter separates calls within a process, the process id separates programs running side by
// side, and the random number guards against directories left by earlier runs. The caller does any
// removal.
std::filesystem::path FreshTempDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() /
             ("hushtown-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
              "-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, just like an empty one.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
