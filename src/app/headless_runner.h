#pragma once

#include <optional>
#include <string>

namespace app {

struct RunOptions {
  std::string scene;              // a name or a build index; empty: build index 0
  std::optional<int> frames;      // run this many frames...
  std::optional<double> seconds;  // ...or this much game-clock time (default 10 s)
  double fixedDt = 1.0 / 60.0;    // seconds per frame
  std::string dataDir;            // the player's files; empty: the default folder
  std::string lang;               // the device language to pretend ("ru", "es", "en")
  bool verbose = false;
  bool offline = false;  // the device reports no network (no remote advert switch)
};

// Sets up the player's folder, the log and the preferences from `options`.
// Returns an error line, or empty.
std::string PrepareApplication(const RunOptions& options);

// Runs the game without a window on a fixed-step clock. 0 on success, 2 when
// the scene cannot be loaded (one line on stderr).
int RunHeadless(const RunOptions& options);

}  // namespace app
