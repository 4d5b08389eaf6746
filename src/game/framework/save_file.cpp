/*
 * Replaces a file in one step and reads one back whole, both on plain POSIX descriptors. A
 * replacement is written to a temporary neighbour and renamed into place once the write, the
 * optional flush and the close have succeeded. A read takes the length from fstat, checks it
 * against the limit and then fills a buffer of that size.
 */
#include "game/framework/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace game {
namespace {

std::string Reason(const char* what, const std::filesystem::path& path) {
  // Reads errno, so it must run straight after the failing call, before a close or unlink can
  // overwrite the value.
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than asked: if 3000 of 8000 go through, the next turn offers the
    // remaining 5000.
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

engine::Result<void> WriteFileAtomically(const std::filesystem::path& path,
                                         std::span<const std::uint8_t> bytes, bool flush) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return engine::MakeError(Reason("cannot create", temp));
  std::string error;
  if (!WriteAll(fd, bytes))
    error = Reason("cannot write", temp);
  else if (flush && ::fsync(fd) != 0)
    error = Reason("cannot flush", temp);
  // Close runs even after a failed write, so the descriptor is not leaked; the earlier error is
  // kept because it names the cause.
  if (::close(fd) != 0 && error.empty()) error = Reason("cannot close", temp);
  if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
    error = Reason("cannot replace", path);
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return engine::MakeError(std::move(error));
  }
  if (flush) {
    // The rename lives in the folder: flush it too, or a power cut may undo it.
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    // The new file is already in place here, so a folder that cannot be opened does not turn the
    // result into an error.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return {};
}

engine::Result<FileBytes> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  FileBytes file;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return engine::MakeError(Reason("cannot open", path));
    file.state = FileBytes::State::Missing;
    return file;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return engine::MakeError(path.string() + " is not a readable file");
  }
  file.size = static_cast<std::uintmax_t>(info.st_size);
  if (file.size > maxBytes) {
    ::close(fd);
    file.state = FileBytes::State::TooLarge;
    return file;
  }
  file.bytes.resize(static_cast<std::size_t>(file.size));
  std::size_t done = 0;
  while (done < file.bytes.size()) {
    ssize_t n = ::read(fd, file.bytes.data() + done, file.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Not the end of the file: a short read here would look like a damaged save.
      std::string error = Reason("cannot read", path);
      ::close(fd);
      return engine::MakeError(std::move(error));
    }
    // The file ended before the length fstat gave; the resize below drops the unfilled tail.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  file.bytes.resize(done);
  return file;
}

}  // namespace game
