/*
 * Sends each debug line to up to three places: a file, stderr and the open captures. All of them
 * hang off one function-local state, built on first use, so logging also works during static
 * initialisation. SetLogFile and SetVerbose change the destinations, while a Capture adds itself
 * on construction and leaves on destruction.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine {
namespace {

struct LogState {
  std::FILE* file = nullptr;
  bool verbose = false;
  std::vector<Debug::Capture*> captures;
  ~LogState() {
    if (file) std::fclose(file);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Debug::Log(std::string_view text) {
  LogState& s = State();
  if (s.file) {
    std::fwrite(text.data(), 1, text.size(), s.file);
    std::fputc('\n', s.file);
    // Flushed after each line so that what was logged survives a crash of the process.
    std::fflush(s.file);
  }
  if (s.verbose) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  for (Capture* c : s.captures) c->lines_.emplace_back(text);
}

void Debug::SetLogFile(const std::string& path) {
  LogState& s = State();
  if (s.file) std::fclose(s.file);
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  if (!path.empty() && !s.file) {
    // The file was where this would have gone: tell stderr as well.
    std::string line = "Cannot open the log file " + path + ": " + std::strerror(errno);
    // Log writes to stderr itself when verbose, so printing here only otherwise avoids a double
    // line.
    if (!s.verbose) std::fprintf(stderr, "%s\n", line.c_str());
    Log(line);
  }
}

void Debug::SetVerbose(bool toStderr) {
  State().verbose = toStderr;
}

Debug::Capture::Capture() {
  State().captures.push_back(this);
}

Debug::Capture::~Capture() {
  auto& c = State().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool Debug::Capture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

int Debug::Capture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
    return l.find(text) != std::string::npos;
  }));
}

}  // namespace engine
