#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/prefs/preferences.h"
#include "support/result_check.h"
#include "support/test_paths.h"

namespace testing_support {

// A headless world for one test: a fresh persistent data folder with its own
// preference store, a clock that steps a fixed 1/60 s per frame, the random
// numbers from one seed (a guard's waits and patrol picks are the same on every
// run, so a failure can be run again), no devices, and the debug log captured.
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() : dataDir(FreshTempDir("world")), world(MakeOptions()) {
    engine::Random::InitState(kRandomSeed);
    engine::Application::persistentDataPath(dataDir);
    EXPECT_TRUE(engine::Preferences::Open(dataDir / "prefs.sqlite3"));
  }
  ~WorldTest() override {
    engine::Preferences::Close();
    std::filesystem::remove_all(dataDir);
  }

  static constexpr std::uint32_t kRandomSeed = 20261225;

  static engine::WorldOptions MakeOptions() {
    engine::WorldOptions o;
    o.clock = std::make_unique<engine::FixedStepClock>(1.0 / 60.0);
    return o;
  }

  void Step(int frames = 1) { world.Step(frames); }
  void StepSeconds(double seconds) { world.StepSeconds(seconds); }

  // A plain active object, optionally under `parent`.
  engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
  }

  engine::Debug::Capture log;
  std::filesystem::path dataDir;
  engine::World world;
};

}  // namespace testing_support
