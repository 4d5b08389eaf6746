#pragma once

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/vector3.h"
#include "game/ai/ai_raycaster.h"

namespace bench_support {

// Eyes whose look the benchmark runs itself, so that the clock sees only the AI's own work: the
// world's frame calls the no-op.
class BenchEyes : public game::AI_Raycaster {
 public:
  void Update() override {}
  void Look() { AI_Raycaster::Update(); }
};

// The benchmark town as a world for characters: its navigation mesh, its boxes as static
// colliders (sight rays and probes meet its walls, ground rays land on its streets), the player
// prefab standing indoors as far as the AI knows, and a preferences file of its own. Each
// benchmark adds its characters.
class AiBenchTown {
 public:
  AiBenchTown(const std::string& tag, engine::Vector3 playerAt);
  ~AiBenchTown();
  AiBenchTown(const AiBenchTown&) = delete;
  AiBenchTown& operator=(const AiBenchTown&) = delete;

  // Empty unless the player prefab failed to load.
  const std::string& error() const { return error_; }
  engine::GameObject& player() const { return *player_; }
  // A random point of the ground floor's mesh.
  static engine::Vector3 MeshPoint(std::mt19937& rng);
  // Twelve patrol points at random over the town, under one parent.
  static engine::Transform* PatrolPoints(std::mt19937& rng);
  // The engine's part of the frames: agents along their paths, physics, routines.
  void Step(int frames) { world_->Step(frames); }

 private:
  std::filesystem::path dir_;
  std::optional<engine::World> world_;
  engine::GameObject* player_ = nullptr;
  std::string error_;
};

}  // namespace bench_support
