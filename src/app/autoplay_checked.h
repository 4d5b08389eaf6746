#pragma once

#include <string>

#include "headless_runner.h"

namespace app {

// The scripted player's run (`--autoplay`) with what the command line adds to it: `--record`
// puts a recorder on its input (the recording also holds the player's own seed, which it sets
// again just before the first frame), and `--continue-each-quest` goes to the menu and back
// between its steps at every quest start. Returns the run's exit code, or 1 when a continue
// check found a difference, 64 when the recording cannot be written.
int RunAutoplayChecked(const RunOptions& options, const std::string& walkthrough);

}  // namespace app
