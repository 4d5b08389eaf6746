#pragma once

#include <cstdint>

#include "headless_runner.h"

namespace app::soak {

struct SoakOptions {
  std::uint64_t seed = 1;
  // Trips to the menu may come back through New Game; off, a new game starts only when there
  // is no game to continue (the kill test's runs, which must never throw progress away).
  bool newGames = true;
};

// The soak: the shipped game from the menu for the run's length of game clock, played by the
// random player, with every save file read back through the save codec as it is written,
// the live objects and routines counted once a game minute, and the save service's own
// complaints taken as faults. Prints one line per minute, save, scene and fault on stdout
// (flushed at once, so a killed run leaves every line it finished) and a last line with
// what the player did. Returns 0 for a clean run, kExitSoakFault when it found a fault,
// or the headless runner's codes for a run that cannot start.
int RunSoak(const RunOptions& options, const SoakOptions& soak);

}  // namespace app::soak
