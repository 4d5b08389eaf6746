#include "game/localisation/table_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <unistd.h>

namespace game {

namespace {

std::string Describe(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

}  // namespace

TableResult ReadTableFile(const std::filesystem::path& path, std::string& out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return TableResult::NodeNotFound(Describe(path, errno));
  out.clear();
  char buffer[1 << 14];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (out.size() + got > kMaxTableFileBytes) {
      std::fclose(file);
      return TableResult::NodeNotFound(path.string() + ": larger than a table may be");
    }
    out.append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) return TableResult::NodeNotFound(Describe(path, error));
  return TableResult::Success();
}

TableResult WriteTableFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::path temporary = path;
  temporary += ".writing";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return TableResult::WriteFailed(Describe(path, errno));
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size() &&
                       std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    const int error = written ? errno : writeError;
    std::remove(temporary.c_str());
    return TableResult::WriteFailed(Describe(path, error));
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::remove(temporary.c_str());
    return TableResult::WriteFailed(path.string() + ": " + ec.message());
  }
  return TableResult::Success();
}

}  // namespace game
