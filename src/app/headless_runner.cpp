#include "headless_runner.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/prefs/preferences.h"

namespace app {

std::string PrepareApplication(const RunOptions& options) {
  using engine::Application;
  Application::persistentDataPath(options.dataDir.empty() ? Application::DefaultPersistentDataPath()
                                                          : std::filesystem::path(options.dataDir));
  engine::Debug::SetLogFile((Application::persistentDataPath() / "hushtown.log").string());
  engine::Debug::SetVerbose(options.verbose);
  if (!options.lang.empty()) Application::systemLanguage(Application::ParseLanguage(options.lang));
  Application::internetReachability(
      options.offline ? engine::NetworkReachability::NotReachable
                      : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // A broken store is reported and the game goes on with preferences in memory.
  engine::Result<void> prefs =
      engine::Preferences::Open(Application::persistentDataPath() / "prefs.sqlite3");
  return prefs ? std::string() : prefs.error().message;
}

int RunHeadless(const RunOptions& options) {
  if (std::string error = PrepareApplication(options); !error.empty())
    std::fprintf(stderr, "hushtown: %s\n", error.c_str());

  engine::WorldOptions wo;
  wo.clock = std::make_unique<engine::FixedStepClock>(options.fixedDt);
  engine::World world(std::move(wo));

  const std::string& s = options.scene;
  engine::Result<void> loaded = engine::Result<void>();
  if (s.empty()) {
    loaded = engine::SceneManager::TryLoadScene(0);
  } else if (s.find_first_not_of("0123456789") == std::string::npos) {
    loaded = engine::SceneManager::TryLoadScene(std::atoi(s.c_str()));
  } else {
    loaded = engine::SceneManager::TryLoadScene(s);
  }
  if (!loaded) {
    std::fprintf(stderr, "hushtown: %s\n", loaded.error().Text().c_str());
    return 2;
  }

  int frames =
      options.frames
          ? *options.frames
          : static_cast<int>((options.seconds ? *options.seconds : 10.0) / options.fixedDt + 0.5);
  for (int i = 0; i < frames && !engine::Application::quitRequested(); ++i) world.Tick();
  engine::Debug::Log("Headless run ended after " + std::to_string(engine::Time::frameCount()) +
                     " frames");
  return 0;
}

}  // namespace app
