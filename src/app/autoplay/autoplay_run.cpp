/*
 * Plays a scripted walkthrough against a fixed-step world and returns the process exit code.
 * Preparation, step loading and scene loading run in that order, and a failure in one prints its
 * error to stderr and returns kExitDataNotLoaded before the hooks or the player run.
 */
#include <cstdio>
#include <memory>

#include "app/exit_codes.h"
#include "app/headless_runner.h"
#include "app/start_scene.h"
#include "autoplay.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace app {

int RunAutoplay(const RunOptions& options, const std::string& walkthroughPath,
                AutoplayHooks hooks) {
  if (engine::Result<void> prepared = PrepareApplication(options); !prepared) {
    std::fprintf(stderr, "hushtown: %s\n", prepared.error().Text().c_str());
    return kExitDataNotLoaded;
  }
  const std::string path = walkthroughPath.empty()
                               ? (engine::Application::dataPath() / "walkthrough.json").string()
                               : walkthroughPath;
  engine::Result<std::vector<WalkStep>> steps = LoadWalkthrough(path);
  if (!steps) {
    std::fprintf(stderr, "hushtown: %s\n", steps.error().Text().c_str());
    return kExitDataNotLoaded;
  }
  // The desktop window's size, so that the interface lays out where a player would click.
  engine::Screen::SetSize(1280, 720);
  engine::WorldOptions wo;
  // The clock gets the same fixedDt as player.Run below, so world time and script time advance by
  // equal steps.
  wo.clock = std::make_unique<engine::FixedStepClock>(options.fixedDt);
  engine::World world(std::move(wo));
  if (engine::Result<void> loaded = LoadStartScene(options.scene); !loaded) {
    std::fprintf(stderr, "hushtown: %s\n", loaded.error().Text().c_str());
    return kExitDataNotLoaded;
  }
  if (hooks.started) hooks.started(world);
  // Copied out first because the next line moves hooks into the player.
  const auto ended = hooks.ended;
  Autoplay player(std::move(*steps), stdout, std::move(hooks));
  int code = player.Run(world, options.fixedDt);
  engine::Debug::Log("Autoplay ended after " + std::to_string(player.frame()) + " frames");
  // The hook sees the finished player, and its return value replaces the exit code.
  if (ended) code = ended(player, code);
  return code;
}

}  // namespace app
