/*
 * Builds a small playable world for the AI benchmarks and takes it down again. One generated town
 * feeds both the navigation mesh and the colliders, so paths and physics agree on where the walls
 * are. The constructor also fills static player data that the AI code reads, and the destructor
 * clears it. The two random helpers create or sample in the current world, so they need a
 * constructed town.
 */
#include "ai_bench_town.h"

#include <memory>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/nav/nav_service.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/preferences.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "support/nav_town.h"
#include "support/test_paths.h"

namespace bench_support {
namespace {

void AddTownColliders(const engine::NavBuildInput& input) {
  auto add = [](const engine::NavBox& box) {
    engine::GameObject* go = engine::GameObject::Create("Wall");
    go->transform().SetPositionAndRotation(box.center, box.rotation);
    // The box holds half extents, so a half width of 2 becomes a scale of 4.
    go->transform().localScale(box.halfExtents * 2.0f);
    go->AddComponent<engine::BoxCollider>();
  };
  for (const engine::NavWalkableBox& w : input.walkableBoxes) add(w.box);
  for (const engine::NavBox& b : input.obstacleBoxes) add(b);
}

}  // namespace

AiBenchTown::AiBenchTown(const std::string& tag, engine::Vector3 playerAt)
    : dir_(testing_support::FreshTempDir(tag)) {
  engine::Application::persistentDataPath(dir_);
  (void)engine::Preferences::Open(dir_ / "prefs.sqlite3");
  engine::WorldOptions options;
  options.clock = std::make_unique<engine::FixedStepClock>(1.0 / 60.0);
  // The world must exist before the services and objects below are created.
  world_.emplace(std::move(options));
  const engine::NavBuildInput town = testing_support::MakeNavTown(4, 3).input;
  world_->GetService<engine::NavService>().Build(town);
  AddTownColliders(town);

  engine::GameObject::Create("AIDataAboutPlayer")->AddComponent<game::AIDataAboutPlayer>();
  engine::Application::dataPath(HUSHTOWN_DEFAULT_DATA_DIR);
  auto prefab = engine::Assets::Get<engine::Prefab>("prefabs/player.json");
  if (!prefab) {
    error_ = prefab.error().Text();
    // player_ stays null on this path, so callers check error() before calling player().
    return;
  }
  player_ = engine::Instantiate(**prefab, playerAt, engine::Quaternion());
  game::AIDataAboutPlayer::playerTransform = &player_->transform();
  game::AIDataAboutPlayer::Instance()->lastClosestPoint = player_->transform().position();
  game::TriggerReactionController::playerIndoor = true;
}

AiBenchTown::~AiBenchTown() {
  // Reset by hand, because members are destroyed only after this body, when the preferences are
  // closed and the folder is gone.
  world_.reset();
  game::AIDataAboutPlayer::playerTransform.reset();
  game::TriggerReactionController::playerIndoor = false;
  engine::Preferences::Close();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// Draws x and z until a sample lands on the mesh below a height of 1, which rejects upper floors
// and roofs. It loops forever if no such point exists.
engine::Vector3 AiBenchTown::MeshPoint(std::mt19937& rng) {
  std::uniform_real_distribution<float> x(0, 200), z(0, 120);
  while (true)
    if (auto hit = engine::Navigation::SamplePosition({x(rng), 0, z(rng)}, 1, engine::kAllAreas))
      if (hit->position.y < 1) return hit->position;
}

engine::Transform* AiBenchTown::PatrolPoints(std::mt19937& rng) {
  engine::GameObject* patrol = engine::GameObject::Create("Patrol");
  for (int i = 0; i < 12; ++i) {
    engine::GameObject* p = engine::GameObject::Create("P", &patrol->transform());
    p->transform().position(MeshPoint(rng));
  }
  return &patrol->transform();
}

}  // namespace bench_support
