#pragma once

namespace app {

// The exit codes of the hushtown executable, as `--help` and README list them. Usage
// errors have one code of their own (the BSD convention's 64), whatever the command
// line parser would have chosen.
inline constexpr int kExitOk = 0;
inline constexpr int kExitMomentNotReached = 1;  // the screenshot's game time never came
inline constexpr int kExitCheckFailed = 1;  // a replay ended elsewhere, or a continue check failed
// (1 is also the scripted player's "stuck": see autoplay.h)
inline constexpr int kExitDataNotLoaded = 2;      // the game data or the scene cannot be loaded
inline constexpr int kExitNoWindow = 3;           // no window or OpenGL 3.3 context
inline constexpr int kExitPictureNotWritten = 4;  // the screenshot file cannot be written
inline constexpr int kExitSoakFault = 5;          // the soak run found a fault
inline constexpr int kExitUsage = 64;             // a bad command line

// For the footer of `--help`.
inline constexpr const char* kExitCodesHelp =
    "Exit codes: 0 the run ended; 1 the screenshot's moment never came, a replay ended in "
    "another state than its recording, a continue check found a difference, or the scripted "
    "player got stuck; 2 the game data or "
    "the scene cannot be loaded; 3 no window or OpenGL 3.3 context; 4 the screenshot cannot "
    "be written; 5 the soak run found a fault; 64 a bad command line.";

}  // namespace app
