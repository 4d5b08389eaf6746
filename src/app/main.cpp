/*
 * Decides from the arguments what the program does. A first argument naming a registered tool
 * hands the rest to that tool; otherwise the line is parsed into option structures and goes to the
 * soak, the scripted player, the window or the headless loop, tested in that order. Parsing also
 * settles what options mean together, such as a replay being headless, and refuses runs too long
 * to count before the game is set up.
 */
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "autoplay_checked.h"
#include "command.h"
#include "exit_codes.h"
#include "headless_runner.h"
#include "soak/soak_run.h"
#include "window_runner.h"

namespace {

// A number that must be finite and within [low, high]: the parser's own checks let
// "nan" through, and a frame of a nanosecond or a run of 1e300 seconds is no run.
std::string Number(double value) {
  // %g keeps the bounds short in help and errors: 0.001 stays as it is and 1e12 becomes 1e+12.
  // With six significant digits the longest result fits easily in 32 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// CLI11 reads an empty string from the validator as accepted and any other as the error message.
// The bounds and their text are captured by value because the validator is called after this
// function has returned.
CLI::Validator Within(double low, double high) {
  const std::string range = Number(low) + " to " + Number(high);
  return CLI::Validator(
      [low, high, range](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12x" gives 12 with end on the x
        // and is refused. Empty text would pass the end test, hence its own.
        if (text.empty() || *end != '\0' || !std::isfinite(value) || value < low || value > high) {
          return text + " is not a number from " + range;
        }
        return {};
      },
      "NUMBER in [" + range + "]");
}

// An int has no nan or infinity, so the library's own range check is enough here.
CLI::Validator WholeWithin(int low, int high) {
  return CLI::Range(low, high,
                    "INT in [" + std::to_string(low) + " - " + std::to_string(high) + "]");
}

// The run's options from the command line. Returns -1 to go on, or the exit code: 0
// after --help, kExitUsage (with one line on stderr) for anything it cannot take.
int ParseCommandLine(int argc, char** argv, app::RunOptions& options, app::WindowOptions& window,
                     bool& headless, bool& soak, app::soak::SoakOptions& soakOptions,
                     bool& autoplay, std::string& walkthrough) {
  CLI::App cli{"Hushtown: a first-person stealth and puzzle game"};
  std::string footer = app::kExitCodesHelp;
  std::string tools;
  // The list comes from the registered commands, so a new tool shows up in --help without a change
  // here.
  for (const app::Command& c : app::Commands())
    tools += "\n  hushtown " + c.name + "  " + c.summary;
  if (!tools.empty()) footer += "\nTools:" + tools;
  cli.footer(footer);

  // These two are plain numbers for the parser to fill. They reach the optionals in RunOptions
  // further down, and just when their option was given.
  int frames = 0;
  double seconds = 0;
  cli.add_flag("--headless", headless, "Run without a window on a fixed-step clock");
  cli.add_flag("--autoplay", autoplay,
               "Let a scripted player play the game through, from New Game to the menu after "
               "the ending, printing each quest, catch and save (exit 1 when it gets stuck)");
  cli.add_option(
      "--walkthrough", walkthrough,
      "The scripted player's walkthrough (default: walkthrough.json of the game's data)");
  cli.add_option("--scene", options.scene, "Scene to open, by name or build index (default: 0)");
  // kMaxFrames is the largest 32-bit int, which a double holds exactly, so the cast loses nothing.
  auto* framesOpt = cli.add_option("--frames", frames, "Frames to run")
                        ->check(WholeWithin(1, static_cast<int>(app::kMaxFrames)));
  auto* secondsOpt =
      cli.add_option("--seconds", seconds, "Seconds of game clock to run (default 10)")
          ->check(Within(1e-6, 1e12))
          ->excludes(framesOpt);
  cli.add_option("--fixed-dt", options.fixedDt, "Seconds per headless frame (default 1/60)")
      ->check(Within(app::kMinFixedDt, app::kMaxFixedDt));
  cli.add_option("--data-dir", options.dataDir,
                 "Folder for the player's files (default: $HUSHTOWN_DATA_DIR, "
                 "$XDG_DATA_HOME/hushtown or ~/.local/share/hushtown)");
  cli.add_option("--game-data", options.gameData,
                 "Folder of the game's data, holding build.json (default: $HUSHTOWN_GAME_DATA, "
                 "else the data folder of the build)");
  cli.add_option("--lang", options.lang, "Device language to assume: en, ru, es")
      ->check(CLI::IsMember({"en", "ru", "es"}));
  cli.add_flag("--verbose", options.verbose, "Copy the debug log to stderr");
  cli.add_flag("--offline", options.offline, "Report the network as unreachable");
  cli.add_option("--screenshot", window.screenshot,
                 "Render the frame at --at seconds of game time into this PNG file and exit");
  cli.add_flag("--overlay", window.overlay,
               "Open the debug overlay (F1) from the start: the characters' view, state, path "
               "and the noises they hear; a screenshot shows it too");
  cli.add_option("--at", window.at, "Game time of the screenshot in seconds (default 0)")
      ->check(Within(0, 1e12));
  cli.add_option("--width", window.width, "Window or screenshot width in pixels (default 1280)")
      ->check(WholeWithin(1, 16384));
  cli.add_option("--height", window.height, "Window or screenshot height in pixels (default 720)")
      ->check(WholeWithin(1, 16384));
  cli.add_flag("--soak", soak,
               "With --headless: a random player plays the game from the menu (default 600 s of "
               "game clock), checking every save and the counts of objects and routines");
  // Read as 64 bits: the soak's player takes the whole value, the game's generator a folded one.
  std::uint64_t seed = 0;
  auto* seedOpt = cli.add_option("--seed", seed,
                                 "Seed of the game's random numbers and of the soak's player "
                                 "(default: the soak's 1; a plain run is unseeded)");
  bool keepGame = false;
  cli.add_flag("--keep-game", keepGame,
               "In a soak, never start a new game while there is one to continue");
  cli.add_option("--record", options.record,
                 "Write every input of the run, with its frame, into this file (attach it to a "
                 "bug report); prints the game state's hash at the end");
  // The options excluded here are ones the recording decides itself: its length, scene, frame
  // time, seed, language and network state. Giving one is an error instead of being silently
  // overruled. --data-dir and --game-data stay allowed, as a recording does not hold them.
  cli.add_option("--replay", options.replay,
                 "Play a recording back from the scene and settings it holds and print the game "
                 "state's hash at the end: exit 1 when it differs from the recorded run's "
                 "(with --record, the replayed input is recorded again)")
      ->excludes(framesOpt)
      ->excludes(secondsOpt)
      ->excludes(seedOpt)
      ->excludes("--scene")
      ->excludes("--fixed-dt")
      ->excludes("--lang")
      ->excludes("--offline");
  cli.add_flag("--continue-each-quest", options.continueEachQuest,
               "At every quest start go to the menu through the pause panel, continue, and "
               "check that the game came back as it was (exit 1 naming each difference)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return cli.exit(e);  // --help: the help on stdout, exit 0
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "hushtown: %s (see --help)\n", e.what());
    return app::kExitUsage;
  }
  // An option converts to true when it was given, so --seed 0 counts as a seed and the soak
  // otherwise keeps its default.
  if (*seedOpt) {
    soakOptions.seed = seed;
    // The game's generator takes 32 bits: both halves count, so no two small seeds collide.
    options.seed = static_cast<std::uint32_t>(seed ^ (seed >> 32));
  }
  // A replay runs on the recorded clock, which only the headless runner has.
  if (!options.replay.empty()) headless = true;
  // Drawn here so that whichever runner follows gets a seed to record. RunHeadless does the same
  // for callers that come another way, and finds it already set. In a replay the recorded seed
  // replaces this one.
  if (!options.record.empty() && !options.seed) options.seed = std::random_device{}();
  // Left unset when not given, so that FramesToRun can tell and fall back to its 10 seconds.
  if (*framesOpt) options.frames = frames;
  if (*secondsOpt) options.seconds = seconds;
  // The longer default applies when neither length was given: 600 s at 1/60 is 36000 frames.
  if (soak && !*framesOpt && !*secondsOpt) options.seconds = 600;
  soakOptions.newGames = !keepGame;
  // The count is thrown away; this call refuses a hopeless length early. --seconds 1e12 passes its
  // validator, but at 1/60 it is 6e13 frames, far above kMaxFrames.
  if (const engine::Result<int> count = app::FramesToRun(options); !count) {
    std::fprintf(stderr, "hushtown: %s (see --help)\n", count.error().Text().c_str());
    return app::kExitUsage;
  }
  // The same limit for a screenshot's moment, which FramesToRun does not look at. At a step of
  // 0.001 the latest moment is about 2147483 seconds.
  if (window.at / options.fixedDt > app::kMaxFrames) {
    std::fprintf(stderr,
                 "hushtown: --at %g at --fixed-dt %g is more than %.0f frames (see --help)\n",
                 window.at, options.fixedDt, app::kMaxFrames);
    return app::kExitUsage;
  }
  // No exit code is negative here, so main can test for code >= 0 to know that it must stop.
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty()) {
    // Tools are looked for before the game's parser runs, which would not know their options. Just
    // the first argument is compared, so the tool's name has to come before its options.
    for (const app::Command& c : app::Commands())
      if (c.name == args[0]) return c.run({args.begin() + 1, args.end()});
  }

  app::RunOptions options;
  app::WindowOptions window;
  bool headless = false;
  bool soak = false;
  app::soak::SoakOptions soakOptions;
  bool autoplay = false;
  std::string walkthrough;
  if (int code = ParseCommandLine(argc, argv, options, window, headless, soak, soakOptions,
                                  autoplay, walkthrough);
      code >= 0)
    return code;
  // Soak and autoplay are settled before the display is looked at, and soak wins when both are
  // given.
  if (soak) return app::soak::RunSoak(options, soakOptions);
  if (autoplay) return app::RunAutoplayChecked(options, walkthrough);

  // A screenshot goes to RunWindowed even with --headless or without a display. DisplayAvailable
  // is called just when neither a screenshot nor --headless was asked for.
  if (!window.screenshot.empty() || (!headless && app::DisplayAvailable())) {
    // Copied after parsing, so the window runner gets the seed and times as settled there.
    window.run = options;
    return app::RunWindowed(window);
  }
  if (!headless) std::fputs("hushtown: no display; running headless\n", stderr);
  return app::RunHeadless(options);
}
