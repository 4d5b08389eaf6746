/*
 * Reads table files whole under a size limit and replaces them through temporary files beside the
 * targets. WriteTableFiles runs two passes: WriteTemporary puts each content on the disk under a
 * second name, then the temporaries are renamed over the tables in list order. WriteTableFile
 * takes the same route with a list of one.
 */
#include "game/localisation/table_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <unistd.h>

#include "engine/core/file_read.h"

namespace game {

namespace {

std::string Describe(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

std::filesystem::path TemporaryOf(const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  // += extends the file name without adding a separator, so a.xml becomes a.xml.writing in the
  // same folder, where a rename can replace the target.
  temporary += ".writing";
  return temporary;
}

// Writes and flushes the temporary file of `file`; on failure nothing is left behind.
engine::Result<void> WriteTemporary(const TableFileContent& file) {
  const std::filesystem::path temporary = TemporaryOf(file.path);
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (out == nullptr) return WriteFailed(Describe(file.path, errno));
  // fflush hands the C library's buffer to the system and fsync sends it on to the disk, so their
  // order matters. The chain stops at the first failure.
  const bool written =
      std::fwrite(file.content.data(), 1, file.content.size(), out) == file.content.size() &&
      std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
  // Saved before fclose, which may overwrite errno; the error of the close itself counts only when
  // the writing succeeded.
  const int writeError = errno;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    const int error = written ? errno : writeError;
    std::remove(temporary.c_str());
    return WriteFailed(Describe(file.path, error));
  }
  return {};
}

}  // namespace

engine::Result<std::string> ReadTableFile(const std::filesystem::path& path) {
  engine::Result<std::string> text = engine::ReadDataFile(path, kMaxTableFileBytes);
  if (!text) return NodeNotFound(text.error().Text());
  return text;
}

engine::Result<void> WriteTableFile(const std::filesystem::path& path, const std::string& content) {
  return WriteTableFiles({{path, content}});
}

engine::Result<void> WriteTableFiles(const std::vector<TableFileContent>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (engine::Result<void> written = WriteTemporary(files[i]); !written) {
      // Stops before i, since WriteTemporary has already cleaned up after its own failure.
      for (std::size_t j = 0; j < i; ++j) std::remove(TemporaryOf(files[j].path).c_str());
      return written;
    }
  }
  // Renames within one folder do not fail for want of space, so once every temporary
  // file is on the disk the tables are replaced together.
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code ec;
    std::filesystem::rename(TemporaryOf(files[i].path), files[i].path, ec);
    if (ec) {
      for (std::size_t j = i; j < files.size(); ++j)
        std::remove(TemporaryOf(files[j].path).c_str());
      return WriteFailed(files[i].path.string() + ": " + ec.message());
    }
  }
  return {};
}

}  // namespace game
