// `hushtown scene check`: loads scenes the way the game does, in a headless world, and lists
// what in them the code relies on and does not find. There is no scene editor to catch a
// renamed button or a patrol point dropped off the floor, so this is where they show.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "command.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/prefs/preferences.h"
#include "exit_codes.h"
#include "game/scene_check/scene_check.h"
#include "game_data.h"

namespace {

namespace fs = std::filesystem;

struct SceneOptions {
  std::string dataDir;
  std::vector<std::string> scenes;
};

std::unique_ptr<engine::World> FreshWorld() {
  // Preferences stay in memory (no store is opened) and start empty for every scene, so
  // no scene sees the progress another one stored, and the player's own files are untouched.
  engine::Preferences::DeleteAll();
  engine::WorldOptions options;
  options.clock = std::make_unique<engine::FixedStepClock>(1.0 / 60.0);
  return std::make_unique<engine::World>(std::move(options));
}

std::vector<std::string> BuildListScenes() {
  std::unique_ptr<engine::World> world = FreshWorld();
  std::vector<std::string> names;
  for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i)
    names.push_back(engine::SceneManager::NameOfBuildIndex(i));
  return names;
}

// The scene's findings on stdout, one a line; false when the scene could not be loaded.
bool CheckOne(const std::string& scene, std::size_t& findings) {
  std::unique_ptr<engine::World> world = FreshWorld();
  const engine::Result<game::SceneFindings> checked = game::LoadAndCheckScene(scene);
  if (!checked) {
    std::fprintf(stderr, "hushtown scene check: %s: cannot be loaded: %s\n", scene.c_str(),
                 checked.error().Text().c_str());
    return false;
  }
  for (const game::SceneFinding& f : *checked)
    std::printf("%s: %s: %s\n", scene.c_str(), f.path.c_str(), f.what.c_str());
  findings += checked->size();
  return true;
}

int CheckScenes(SceneOptions options) {
  if (engine::Result<void> data = app::UseGameData(options.dataDir); !data) {
    std::fprintf(stderr, "hushtown scene check: %s\n", data.error().Text().c_str());
    return app::kExitDataNotLoaded;
  }
  // Whatever a scene's start-up writes (a log, a save) goes to a folder of its own.
  const fs::path scratch =
      fs::temp_directory_path() / ("hushtown-scene-check-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(scratch, ec);
  engine::Application::persistentDataPath(scratch);
  if (options.scenes.empty()) options.scenes = BuildListScenes();
  std::size_t findings = 0;
  bool allLoaded = true;
  for (const std::string& scene : options.scenes)
    allLoaded = CheckOne(scene, findings) && allLoaded;
  fs::remove_all(scratch, ec);
  std::fprintf(stderr, "%zu findings in %zu scenes\n", findings, options.scenes.size());
  if (!allLoaded) return app::kExitDataNotLoaded;
  return findings == 0 ? app::kExitOk : 1;
}

int RunSceneCommand(const std::vector<std::string>& args) {
  CLI::App app{"Scenes checked against what the code relies on", "hushtown scene"};
  app.require_subcommand(1);
  SceneOptions options;
  CLI::App* check = app.add_subcommand(
      "check",
      "load each scene (default: every scene of build.json) and list the objects and tags the "
      "components look up that it lacks, references left unset, empty or shared IDs, quests "
      "missing from the quest book or the hint table, path points off the navigation mesh "
      "and quest targets the player cannot walk to; exit 1 on any finding, 2 when a scene "
      "cannot be loaded");
  check->add_option("--data,--game-data", options.dataDir,
                    "the data folder holding build.json and scenes/ (default: "
                    "$HUSHTOWN_GAME_DATA, else the data folder of the build)");
  check->add_option("SCENE", options.scenes, "scenes to check, by their name in build.json");
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "hushtown scene: %s (see --help)\n", e.what());
    return app::kExitUsage;
  }
  return CheckScenes(options);
}

const app::CommandRegistrar kSceneCommand{
    {"scene", "scenes checked against what the code relies on: check", RunSceneCommand}};

}  // namespace
