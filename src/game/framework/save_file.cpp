#include "game/framework/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace game {
namespace {

std::string Reason(const char* what, const std::filesystem::path& path) {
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
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         bool flush, std::string* error) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = Reason("cannot create", temp);
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  if (!ok && error) *error = Reason("cannot write", temp);
  if (ok && flush && ::fsync(fd) != 0) {
    ok = false;
    if (error) *error = Reason("cannot flush", temp);
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    if (error) *error = Reason("cannot close", temp);
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    if (error) *error = Reason("cannot replace", path);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  if (flush) {
    // The rename lives in the folder: flush it too, or a power cut may undo it.
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return true;
}

ReadFileStatus ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                             std::vector<std::uint8_t>& out, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadFileStatus::Missing;
    if (error) *error = Reason("cannot open", path);
    return ReadFileStatus::Failed;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (error) *error = path.string() + " is not a readable file";
    ::close(fd);
    return ReadFileStatus::Failed;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    if (error)
      *error = path.string() + " is " + std::to_string(info.st_size) +
               " bytes, more than the limit of " + std::to_string(maxBytes);
    ::close(fd);
    return ReadFileStatus::TooLarge;
  }
  out.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A file that shrank while being read is simply shorter; the decoder judges the bytes.
  out.resize(done);
  return ReadFileStatus::Ok;
}

}  // namespace game
