#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/result.h"

namespace app {

struct RunOptions {
  std::string scene;              // a name or a build index; empty: build index 0
  std::optional<int> frames;      // run this many frames...
  std::optional<double> seconds;  // ...or this much game-clock time (default 10 s)
  double fixedDt = 1.0 / 60.0;    // seconds per frame
  std::string dataDir;            // the player's files; empty: the default folder
  std::string gameData;           // the game's data; empty: $HUSHTOWN_GAME_DATA or the built one
  std::string lang;               // the device language to pretend ("ru", "es", "en")
  bool verbose = false;
  bool offline = false;               // the device reports no network (no remote advert switch)
  std::optional<std::uint32_t> seed;  // the game's random numbers; none: unseeded
  std::string record;                 // write the run's input to this file
  std::string replay;                 // play this recording back instead of the command line's run
  std::optional<std::uint32_t> reseed;  // seed the game's random numbers again before frame 1
  bool continueEachQuest = false;       // go to the menu and back at every quest start, and compare
};

// The bounds of the command line's times: a frame of a millisecond to a second, and a
// run (or a screenshot's moment) of at most kMaxFrames frames, so that the frame count
// is always a number the loop can reach.
inline constexpr double kMinFixedDt = 0.001;
inline constexpr double kMaxFixedDt = 1.0;
inline constexpr double kMaxFrames = 2147483647.0;

// The frames of a run of `options`, or the error of one too long to count.
engine::Result<int> FramesToRun(const RunOptions& options);

// Sets up the game's data folder, the player's folder, the log and the preferences
// from `options`. An error when the game's data folder is not usable; a preference
// store that cannot be opened is only reported on stderr (the game runs on without).
engine::Result<void> PrepareApplication(const RunOptions& options);

// Runs the game without a window on a fixed-step clock. Returns an exit code of
// exit_codes.h: 0 when the run ended, 2 (with one line on stderr) when the game data
// or the scene cannot be loaded. With `record` the input goes to that file, and the state's
// hash is printed at the end; with `replay` the recording's run is played again and its hash
// printed: 1 when it differs from the recorded one, 64 when the recording cannot be read.
int RunHeadless(const RunOptions& options);

}  // namespace app
