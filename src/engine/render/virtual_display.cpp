/*
 * Starts one Xvfb child process on demand, learns its display number through a pipe and points
 * this process's environment at it. The server record is a static, so its destructor stops the
 * child at normal exit. Ensure must run before anything connects to a display, since the variables
 * are read at that time.
 */
#include "engine/render/virtual_display.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace {

const char* const kXvfb[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};

struct Server {
  pid_t pid = -1;
  std::string display;
  ~Server() {
    // The check matters: kill with pid -1 would signal every process this one may signal. Waiting
    // afterwards reaps the child, so no zombie remains.
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

Server& TheServer() {
  static Server server;
  return server;
}

std::string XvfbPath() {
  for (const char* p : kXvfb)
    if (access(p, X_OK) == 0) return p;
  return {};
}

}  // namespace

bool VirtualDisplay::Available() {
  return !XvfbPath().empty();
}

Result<void> VirtualDisplay::Ensure() {
  Server& s = TheServer();
  // The display name is stored only after a successful start, so it doubles as the running flag
  // and a failed attempt can be repeated.
  if (!s.display.empty()) return {};
  std::string xvfb = XvfbPath();
  if (xvfb.empty()) {
    return MakeError("no Xvfb program");
  }
  int fds[2];
  if (pipe(fds) != 0) {
    return MakeError("pipe failed");
  }
  pid_t pid = fork();
  if (pid == 0) {
    // Xvfb picks a free display number and writes it to the pipe, so test
    // processes running side by side never collide.
    close(fds[0]);
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the process it serves
    std::string fd = std::to_string(fds[1]);
    execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
          "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers and stdio flushing copied from
    // the parent.
    _exit(127);
  }
  // While the parent held the write end, the read below would never see end of file if the child
  // died.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return MakeError("fork failed");
  }
  // Reads up to the newline: "99" and a newline give display ":99". End of file before any digit
  // means the server failed.
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return MakeError("Xvfb did not start");
  }
  s.pid = pid;
  s.display = ":" + number;
  setenv("DISPLAY", s.display.c_str(), 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("WAYLAND_DISPLAY");
  return {};
}

}  // namespace engine
