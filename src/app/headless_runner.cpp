#include "headless_runner.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "exit_codes.h"
#include "game_data.h"
#include "start_scene.h"

namespace app {

engine::Result<int> FramesToRun(const RunOptions& options) {
  if (options.frames) return *options.frames;
  const double seconds = options.seconds ? *options.seconds : 10.0;
  const double frames = std::round(seconds / options.fixedDt);
  if (!(frames <= kMaxFrames)) {
    char line[160];
    std::snprintf(line, sizeof line, "--seconds %g at --fixed-dt %g is more than %.0f frames",
                  seconds, options.fixedDt, kMaxFrames);
    return engine::MakeError(line);
  }
  return static_cast<int>(frames);
}

engine::Result<void> PrepareApplication(const RunOptions& options) {
  using engine::Application;
  if (engine::Result<void> data = UseGameData(options.gameData); !data) return data;
  Application::persistentDataPath(options.dataDir.empty() ? Application::DefaultPersistentDataPath()
                                                          : std::filesystem::path(options.dataDir));
  engine::Debug::SetLogFile((Application::persistentDataPath() / "hushtown.log").string());
  engine::Debug::SetVerbose(options.verbose);
  if (!options.lang.empty()) Application::systemLanguage(Application::ParseLanguage(options.lang));
  Application::internetReachability(
      options.offline ? engine::NetworkReachability::NotReachable
                      : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // A broken store is reported and the game goes on with preferences in memory.
  if (engine::Result<void> prefs =
          engine::Preferences::Open(Application::persistentDataPath() / "prefs.sqlite3");
      !prefs) {
    std::fprintf(stderr, "hushtown: %s\n", prefs.error().Text().c_str());
  }
  return {};
}

int RunHeadless(const RunOptions& options) {
  const engine::Result<int> frames = FramesToRun(options);
  if (!frames) {
    std::fprintf(stderr, "hushtown: %s\n", frames.error().Text().c_str());
    return kExitUsage;
  }
  if (engine::Result<void> prepared = PrepareApplication(options); !prepared) {
    std::fprintf(stderr, "hushtown: %s\n", prepared.error().Text().c_str());
    return kExitDataNotLoaded;
  }

  engine::WorldOptions wo;
  wo.clock = std::make_unique<engine::FixedStepClock>(options.fixedDt);
  engine::World world(std::move(wo));

  if (engine::Result<void> loaded = LoadStartScene(options.scene); !loaded) {
    std::fprintf(stderr, "hushtown: %s\n", loaded.error().Text().c_str());
    return kExitDataNotLoaded;
  }
  for (int i = 0; i < *frames && !engine::Application::quitRequested(); ++i) world.Tick();
  engine::Debug::Log("Headless run ended after " + std::to_string(engine::Time::frameCount()) +
                     " frames");
  return kExitOk;
}

}  // namespace app
