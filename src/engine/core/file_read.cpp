#include "engine/core/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Closes the descriptor on every way out.
struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string TooLarge(std::size_t size, std::size_t maxBytes) {
  return "is too large (" + std::to_string(size) + " bytes, at most " + std::to_string(maxBytes) +
         ")";
}

}  // namespace

Result<std::string> ReadDataFile(const std::filesystem::path& path, std::size_t maxBytes,
                                 const std::string& shownAs) {
  std::string place = shownAs.empty() ? path.string() : shownAs;
  auto fail = [&place](std::string message) { return MakeError(std::move(message), place); };

  // Non-blocking so that a pipe left where a file should be cannot hang us;
  // it is refused below as not a regular file.
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) {
    if (errno == EISDIR) return fail("is a folder");
    return fail(std::string("cannot be read: ") + std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0)
    return fail(std::string("cannot be read: ") + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return fail("is a folder");
  if (!S_ISREG(info.st_mode)) return fail("cannot be read: not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    return fail(TooLarge(static_cast<std::size_t>(info.st_size), maxBytes));

  // Read to the end rather than trusting the size: the file may grow while we
  // read, and the cap must hold all the same. One spare byte past the size
  // lets the end show without growing the buffer.
  const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  std::string text(std::min(static_cast<std::size_t>(info.st_size) + 1, limit), '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      if (got > maxBytes) return fail(TooLarge(got, maxBytes));
      text.resize(std::min(limit, text.size() + std::max<std::size_t>(text.size(), 4096)));
    }
    ssize_t n = ::read(file.fd, text.data() + got, text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EISDIR) return fail("is a folder");
      return fail(std::string("cannot be read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  if (got > maxBytes) return fail(TooLarge(got, maxBytes));
  return text;
}

}  // namespace engine
