#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: one plain text stream. Lines go to the log file in the data
// folder, to stderr when verbose, and to any capture that a test has open.
// There are no levels: the game's diagnostics are short texts and nothing is
// ever shown to the player.
struct Debug {
  static void Log(std::string_view text);

  // Where lines go besides captures. An empty path closes the file; one that
  // cannot be opened is said on stderr and in the log.
  static void SetLogFile(const std::string& path);
  static void SetVerbose(bool toStderr);

  // Collects every line logged while it lives (nested captures all collect).
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;  // some line contains `text`
    int Count(std::string_view text) const;      // lines that contain `text`
    void Clear() { lines_.clear(); }

   private:
    friend struct Debug;
    std::vector<std::string> lines_;
  };
};

}  // namespace engine
