#include "game/scene_check/nav_reach.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_service.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "game/framework/start_point.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/manual_door.h"
#include "game/player/ladder_helper.h"
#include "game/story/storyline.h"

namespace game {

namespace {

using engine::Vector3;

// A plan that ends this close to the point asked for has reached it.
constexpr float kArrived = 0.3f;
// Where a player standing on a floor point looks at a target from.
constexpr float kEyeHeight = 1.2f;

// An open door is one whose moving parts are out of the way: the leaves of the sliding doors
// (tagged "Door") and the hinged leaves with their handles go, the doors' navigation
// obstacles stop carving, and the mesh is built again from what is left. The leaves are in
// the mesh as it was built at load, closed, and the player walks through open doors by
// physics, not by the mesh.
void OpenEveryDoor() {
  for (AutomaticDoorSystem* door : engine::FindObjectsOfType<AutomaticDoorSystem>(true))
    for (engine::GameObject* go : engine::AllGameObjects())
      if (go != &door->gameObject() && go->CompareTag("Door") &&
          go->transform().IsChildOf(door->transform()))
        go->SetActive(false);
  for (ManualDoor* door : engine::FindObjectsOfType<ManualDoor>(true))
    door->gameObject().SetActive(false);
  for (engine::NavMeshObstacle* o : engine::FindObjectsOfType<engine::NavMeshObstacle>(true))
    for (const engine::Transform* t = &o->transform(); t; t = t->parent())
      if (t->gameObject().GetComponent<AutomaticDoorSystem>()) o->enabled(false);
  engine::World::Current().GetService<engine::NavService>().BuildFromScene();
}

std::optional<Vector3> OnMesh(Vector3 point, float radius) {
  const auto hit = engine::Navigation::SamplePosition(point, radius, engine::Navigation::kAllAreas);
  if (!hit) return std::nullopt;
  return hit->position;
}

const engine::GameObject* StartObject() {
  for (const engine::GameObject* go : engine::AllGameObjects())
    if (go->CompareTag("Player")) return go;
  if (const StartPoint* start = engine::FindObjectOfType<StartPoint>(true))
    return &start->gameObject();
  return nullptr;
}

// Whether a player standing at `floor` sees `target`: nothing solid but the target itself lies
// between the eyes and the target's position.
bool Sees(Vector3 floor, const engine::GameObject& target) {
  const Vector3 eye = floor + Vector3(0, kEyeHeight, 0);
  const Vector3 to = target.transform().position() - eye;
  const float distance = to.magnitude();
  if (distance < 1e-3f) return true;
  std::array<engine::RaycastHit, 16> hits;
  const engine::HitCount n =
      engine::Physics::RaycastAll(eye, to / distance, distance, engine::Physics::kAllLayers,
                                  engine::QueryTriggerInteraction::Ignore, hits);
  for (int i = 0; i < n.count; ++i) {
    const engine::Transform* t = hits[static_cast<size_t>(i)].transform();
    if (t && !t->IsChildOf(target.transform())) return false;
  }
  return true;
}

// The floor points within kTargetReach of `target` a player would use it from. The nearest
// floor can lie on the far side of a wall (a terminal on a room's wall is nearer the ground
// outside than the room's own floor behind its desk), so the floors round the target are
// looked at too and only those that see it count. When none does (a target set into a wall
// or a cupboard), the nearest floor stands for it.
std::vector<Vector3> FloorsFor(const engine::GameObject& target) {
  const Vector3 at = target.transform().position();
  const std::optional<Vector3> nearest = OnMesh(at, kTargetReach);
  if (!nearest) return {};
  std::vector<Vector3> seeing;
  auto consider = [&](std::optional<Vector3> p) {
    if (!p || Vector3::Distance(*p, at) > kTargetReach || !Sees(*p, target)) return;
    for (const Vector3& q : seeing)
      if (Vector3::Distance(q, *p) < 0.2f) return;
    seeing.push_back(*p);
  };
  consider(nearest);
  for (float d : {0.75f, 1.5f, 2.25f})
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 0.7853982f;
      consider(OnMesh(at + Vector3(std::cos(a) * d, 0, std::sin(a) * d), 0.5f * kTargetReach));
    }
  if (seeing.empty()) seeing.push_back(*nearest);
  return seeing;
}

class Reach {
 public:
  explicit Reach(Vector3 start) : origins_{start} {}

  bool Reaches(Vector3 to) const {
    for (const Vector3& from : origins_) {
      engine::NavMeshPath path;
      if (engine::Navigation::CalculatePath(from, to, engine::Navigation::kAllAreas, path) ==
              engine::NavMeshPathStatus::PathComplete &&
          !path.corners.empty() && Vector3::Distance(path.corners.back(), to) <= kArrived)
        return true;
    }
    return false;
  }

  // A ladder joins its foot and its top: once either end is reached the other is too.
  void ClimbLadders() {
    struct Ends {
      std::optional<Vector3> bottom, top;
      bool climbed = false;
    };
    std::vector<Ends> ladders;
    for (const LadderHelper* l : engine::FindObjectsOfType<LadderHelper>(true)) {
      const engine::Transform* bottom = l->transform().Find("BottomPoint");
      const engine::Transform* exit = l->transform().Find("ExitPoint");
      if (!bottom || !exit) continue;
      ladders.push_back({OnMesh(bottom->position(), kAgentSamplingRadius),
                         OnMesh(exit->position(), kAgentSamplingRadius)});
    }
    for (bool more = true; more;) {
      more = false;
      for (Ends& l : ladders) {
        if (l.climbed || !l.bottom || !l.top) continue;
        if (Reaches(*l.bottom) || Reaches(*l.top)) {
          origins_.push_back(*l.bottom);
          origins_.push_back(*l.top);
          l.climbed = more = true;
        }
      }
    }
  }

 private:
  std::vector<Vector3> origins_;
};

}  // namespace

void CheckQuestTargetsReachable(SceneFindings& out) {
  const Storyline* storyline = engine::FindObjectOfType<Storyline>(true);
  if (!storyline) return;
  bool anyTarget = false;
  for (const Quest& q : storyline->questList) anyTarget = anyTarget || !q.objectsForHint.empty();
  if (!anyTarget) return;
  const engine::GameObject* startObject = StartObject();
  if (!startObject) {
    out.push_back({ObjectPath(storyline->gameObject()),
                   "the quests have targets but the scene has no \"Player\" to start from"});
    return;
  }
  const std::optional<Vector3> start =
      OnMesh(startObject->transform().position(), kAgentSamplingRadius);
  if (!start) {
    out.push_back(
        {ObjectPath(*startObject), "the player starts farther than 2 m from the navigation mesh"});
    return;
  }
  OpenEveryDoor();
  Reach reach(*start);
  reach.ClimbLadders();
  for (const Quest& q : storyline->questList) {
    for (const auto& target : q.objectsForHint) {
      const engine::GameObject* go = target.get();
      if (!go) continue;  // the references check names it
      const std::string who = "the quest \"" + q.questName + "\"'s target";
      const std::vector<Vector3> floors = FloorsFor(*go);
      bool reached = false;
      for (const Vector3& floor : floors) reached = reached || reach.Reaches(floor);
      if (floors.empty())
        out.push_back({ObjectPath(*go), who + " is farther than 3 m from the navigation mesh"});
      else if (!reached)
        out.push_back({ObjectPath(*go), who + " cannot be reached on the navigation mesh from "
                                              "the player's start, with every door open"});
    }
  }
}

}  // namespace game
