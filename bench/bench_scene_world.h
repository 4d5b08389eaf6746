#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/world.h"

// A headless world on one scene of the game's data, on a fixed 60 Hz clock, with a
// fresh folder for the player's files: what the game's frame benchmarks measure in.
class BenchSceneWorld {
 public:
  // Loads `scene` and steps 30 frames so that every component has started; on
  // failure `error()` says why and `world()` is none.
  explicit BenchSceneWorld(const std::string& scene);
  ~BenchSceneWorld();

  engine::World* world() { return world_ ? &*world_ : nullptr; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path dir_;
  std::optional<engine::World> world_;
  std::string error_;
  bool prefsOpen_ = false;
};
