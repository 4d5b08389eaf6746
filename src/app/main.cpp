#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "headless_runner.h"
#include "window_runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty()) {
    for (const app::Command& c : app::Commands())
      if (c.name == args[0]) return c.run({args.begin() + 1, args.end()});
  }

  CLI::App cli{"Hushtown: a first-person stealth and puzzle game"};
  std::string tools;
  for (const app::Command& c : app::Commands())
    tools += "\n  hushtown " + c.name + "  " + c.summary;
  if (!tools.empty()) cli.footer("Tools:" + tools);

  app::RunOptions options;
  bool headless = false;
  int frames = 0;
  double seconds = 0;
  cli.add_flag("--headless", headless, "Run without a window on a fixed-step clock");
  cli.add_option("--scene", options.scene, "Scene to open, by name or build index (default: 0)");
  auto* framesOpt = cli.add_option("--frames", frames, "Frames to run")->check(CLI::PositiveNumber);
  auto* secondsOpt =
      cli.add_option("--seconds", seconds, "Seconds of game clock to run (default 10)")
          ->check(CLI::PositiveNumber)
          ->excludes(framesOpt);
  cli.add_option("--fixed-dt", options.fixedDt, "Seconds per headless frame (default 1/60)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--data-dir", options.dataDir,
                 "Folder for the player's files (default: $HUSHTOWN_DATA_DIR, "
                 "$XDG_DATA_HOME/hushtown or ~/.local/share/hushtown)");
  cli.add_option("--lang", options.lang, "Device language to assume: en, ru, es");
  cli.add_flag("--verbose", options.verbose, "Copy the debug log to stderr");
  cli.add_flag("--offline", options.offline, "Report the network as unreachable");
  app::WindowOptions window;
  cli.add_option("--screenshot", window.screenshot,
                 "Render the frame at --at seconds of game time into this PNG file and exit");
  cli.add_option("--at", window.at, "Game time of the screenshot in seconds (default 0)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--width", window.width, "Window or screenshot width in pixels (default 1280)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--height", window.height, "Window or screenshot height in pixels (default 720)")
      ->check(CLI::PositiveNumber);
  CLI11_PARSE(cli, argc, argv);
  if (*framesOpt) options.frames = frames;
  if (*secondsOpt) options.seconds = seconds;

  if (!window.screenshot.empty() || (!headless && app::DisplayAvailable())) {
    window.run = options;
    return app::RunWindowed(window);
  }
  if (!headless) std::fputs("hushtown: no display; running headless\n", stderr);
  return app::RunHeadless(options);
}
