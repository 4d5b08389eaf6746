#include "game/ai/ai_controller_detail.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/player/fps_animator_controller.h"

namespace game::detail {

engine::Transform* FindChild(engine::Transform& root, std::string_view name) {
  for (int i = 0; i < root.childCount(); ++i) {
    engine::Transform* child = root.GetChild(i);
    if (!child) continue;
    if (child->gameObject().name() == name) return child;
    if (engine::Transform* deeper = FindChild(*child, name)) return deeper;
  }
  return nullptr;
}

engine::Transform* PlayerTransform() {
  // The body registers itself with the shared knowledge; the body's own
  // instance is the fallback while it has not yet.
  if (engine::Transform* known = AIDataAboutPlayer::playerTransform.get()) return known;
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  return body ? body->playerTransform.get() : nullptr;
}

float DistanceToPlayer(engine::Vector3 from) {
  engine::Transform* player = PlayerTransform();
  return player ? engine::Vector3::Distance(from, player->position())
                : std::numeric_limits<float>::infinity();
}

engine::Vector3 FlatDirectionToPlayer(engine::Vector3 from) {
  engine::Transform* player = PlayerTransform();
  if (!player) return {};
  engine::Vector3 d = player->position() - from;
  d.y = 0;
  return d.sqrMagnitude() > 1e-8f ? d.normalized() : engine::Vector3();
}

void CheckScenePlacement(AI_Controller& c) {
  const std::string name = c.gameObject().name();
  auto say = [&](const std::string& fault) {
    engine::Debug::Log("AI character '" + name + "': " + fault);
  };
  if (c.pathPointsParent && c.aiPath.ai_pathPointsList.empty())
    say("its patrol path '" + c.pathPointsParent->gameObject().name() + "' has no points");
  engine::NavMeshAgent* agent = c.agent.get();
  if (!agent) {
    say("it has no navigation agent and stays where it is");
    return;
  }
  // Two metres up or down still finds the floor a point was dropped on.
  constexpr float kReach = 2;
  for (const auto& point : c.aiPath.ai_pathPointsList) {
    engine::Transform* p = point.get();
    if (p &&
        !engine::Navigation::SamplePosition(p->position(), kReach, engine::Navigation::kAllAreas))
      say("its patrol point '" + p->gameObject().name() + "' is off the navigation mesh");
  }
  // A character held at one place has not been given a destination yet, so its agent has
  // not looked for the mesh: ask the mesh itself.
  if (!agent->isOnNavMesh() && !engine::Navigation::SamplePosition(c.transform().position(), kReach,
                                                                   engine::Navigation::kAllAreas))
    say("it stands off the navigation mesh and waits where it is");
}

}  // namespace game::detail
