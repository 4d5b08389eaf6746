/*
 * Reports patrol and quest path points that lie too far from the navigation mesh. CheckPathPoints
 * picks the components and their path parents, and CheckPoints samples the mesh around the points
 * of one parent and appends a finding for each miss.
 */
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/navigation.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_path.h"
#include "game/scene_check/nav_reach.h"
#include "game/story/johnny_quest_helper.h"

namespace game {

namespace {

// A null parent means there is no path to check and gives no finding; null points are skipped too.
void CheckPoints(const engine::Component& holder, engine::Transform* parent, const char* what,
                 SceneFindings& out) {
  if (!parent) return;
  for (const auto& point : AI_Path(parent).ai_pathPointsList) {
    const engine::Transform* p = point.get();
    if (!p) continue;
    // The finding's text spells out 2 m, so it has to change together with kAgentSamplingRadius.
    if (!engine::Navigation::SamplePosition(p->position(), kAgentSamplingRadius,
                                            engine::Navigation::kAllAreas))
      out.push_back({ObjectPath(p->gameObject()),
                     std::string(what) + " of " + ObjectPath(holder.gameObject()) +
                         " is farther than 2 m from the navigation mesh"});
  }
}

}  // namespace

void CheckPathPoints(SceneFindings& out) {
  for (const AI_Controller* c : engine::FindObjectsOfType<AI_Controller>(true)) {
    // Drones fly their rounds above the floor.
    if (c->isDrone) continue;
    CheckPoints(*c, c->pathPointsParent.get(), "a patrol point", out);
  }
  for (const JohnnyQuestHelper* c : engine::FindObjectsOfType<JohnnyQuestHelper>(true))
    CheckPoints(*c, c->questPathParentTransform.get(), "a quest path point", out);
}

}  // namespace game
