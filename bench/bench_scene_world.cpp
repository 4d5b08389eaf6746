/*
 * Sets the data paths, opens preferences in a fresh folder, then makes a world and loads the scene
 * into it; teardown drops the world before the store and folder.
 */
#include "bench_scene_world.h"

#include <memory>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/data/scene_manager.h"
#include "engine/prefs/preferences.h"
#include "support/test_paths.h"

using namespace engine;

BenchSceneWorld::BenchSceneWorld(const std::string& scene)
    : dir_(testing_support::FreshTempDir("bench-scene")) {
  Application::persistentDataPath(dir_);
  Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  if (!Preferences::Open(dir_ / "prefs.sqlite3").ok()) {
    error_ = "the preference store cannot be opened";
    return;
  }
  prefsOpen_ = true;
  WorldOptions options;
  options.clock = std::make_unique<FixedStepClock>(1.0 / 60.0);
  world_.emplace(std::move(options));
  if (Result<void> loaded = SceneManager::TryLoadScene(scene); !loaded) {
    error_ = loaded.error().Text();
    world_.reset();
    return;
  }
  // Thirty steps of 1/60 s are half a second of game time.
  world_->Step(30);
}

BenchSceneWorld::~BenchSceneWorld() {
  world_.reset();
  if (prefsOpen_) Preferences::Close();
  std::error_code ignored;
  // The error_code overload reports a failed removal instead of throwing, which would end the
  // program from a destructor.
  std::filesystem::remove_all(dir_, ignored);
}
