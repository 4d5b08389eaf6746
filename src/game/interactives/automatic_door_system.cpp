/*
 * Slides a door's leaves between their closed and open local positions, driven by who stands in
 * its trigger volume. Trigger events keep charsObjsInTrigger up to date and then call
 * InteractWithDoor, which handles the player's lock and passes other cases to CheckCharsInTrigger.
 * Movement runs in two routines, OpenDoor and CloseDoor, each of which stops the other before it
 * starts moving. The openProcess and closeProcess flags are true only while a leaf is on its way,
 * not while it rests. The lock is read from preferences in Start and written back whenever
 * ClosedForPlayer changes it, unless the ID is in conflict.
 */
#include "game/interactives/automatic_door_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preferences.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/interactives/door_hints.h"
#include "game/interactives/door_hooks.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AutomaticDoorSystem, "AutomaticDoorSystem") {
  t.Field("uID", &AutomaticDoorSystem::uID)
      .Field("ID", &AutomaticDoorSystem::ID)
      .Field("dualDoors", &AutomaticDoorSystem::dualDoors)
      .Field("doorTransform", &AutomaticDoorSystem::doorTransform)
      .Field("secondDoorTransform", &AutomaticDoorSystem::secondDoorTransform)
      .Field("closedForPlayer", &AutomaticDoorSystem::closedForPlayer)
      .Field("closedForThisEnemys", &AutomaticDoorSystem::closedForThisEnemys)
      .Field("moveSpeed", &AutomaticDoorSystem::moveSpeed)
      .Field("closedLocalPosition", &AutomaticDoorSystem::closedLocalPosition)
      .Field("openLocalPosition", &AutomaticDoorSystem::openLocalPosition)
      .Field("closedLocalPositionSecDoor", &AutomaticDoorSystem::closedLocalPositionSecDoor)
      .Field("openLocalPositionSecDoor", &AutomaticDoorSystem::openLocalPositionSecDoor)
      .Field("openCloseSound", &AutomaticDoorSystem::openCloseSound)
      .Field("waitingInterval", &AutomaticDoorSystem::waitingInterval)
      .Op("ForcedOpenDoor", &AutomaticDoorSystem::ForcedOpenDoor)
      .Op("LockForPlayer", &AutomaticDoorSystem::LockForPlayer)
      .Op("CheckCharsInTrigger", &AutomaticDoorSystem::CheckCharsInTrigger)
      .Op("CheckPlayerAfterPursuit", &AutomaticDoorSystem::CheckPlayerAfterPursuit);
}

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

// The player is known by this component, not by a tag or name as the other visitors are.
bool IsPlayer(const GameObject& o) {
  return o.GetComponent<FPSAnimatorController>() != nullptr;
}

// The five kinds of visitor the door counts, each tested on its own, so an
// object that is several of them counts once for each.
int VisitorCount(const GameObject& o) {
  int n = IsPlayer(o) ? 1 : 0;
  for (const char* tag : {"Enemy", "Boss", "Drone"})
    if (o.CompareTag(tag)) ++n;
  if (o.name() == "Tobrin") ++n;
  return n;
}

// The first object tagged "Door" in the hierarchy (own object first, then
// depth first in child order), other than `skip`.
Transform* FindDoorLeaf(Transform& root, const Transform* skip) {
  // A skipped leaf is passed over but its children are still searched, so a second leaf nested
  // under the first is found.
  if (&root != skip && root.gameObject().CompareTag("Door")) return &root;
  for (int i = 0; i < root.childCount(); ++i)
    if (Transform* c = root.GetChild(i))
      if (Transform* found = FindDoorLeaf(*c, skip)) return found;
  return nullptr;
}

// An inactive object ends the search of its branch, so obstacles below it are not collected and
// SetObstacles will not switch them.
void CollectObstacles(Transform& t, std::vector<Ref<engine::NavMeshObstacle>>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  if (auto* o = t.gameObject().GetComponent<engine::NavMeshObstacle>()) out.emplace_back(o);
  for (int i = 0; i < t.childCount(); ++i)
    if (Transform* c = t.GetChild(i)) CollectObstacles(*c, out);
}

}  // namespace

// The field is set first because InteractWithDoor reads it below. An unlock while the player
// already stands in the volume brings no new enter event, so the door is told here.
void AutomaticDoorSystem::ClosedForPlayer(bool value) {
  closedForPlayer = value;
  if (!idConflict_) engine::Preferences::SetInt(ID, value ? 1 : 0);
  if (!value) {
    bool playerInside = std::any_of(charsObjsInTrigger.begin(), charsObjsInTrigger.end(),
                                    [](const Ref<GameObject>& o) { return o && IsPlayer(*o); });
    if (playerInside) InteractWithDoor(true);
  }
  SetObstacles(value);
}

void AutomaticDoorSystem::SetObstacles(bool on) {
  for (Ref<engine::NavMeshObstacle>& o : navMeshObstacle)
    if (o) o->enabled(on);
}

void AutomaticDoorSystem::FindLeaves() {
  if (!doorTransform) doorTransform = FindDoorLeaf(transform(), nullptr);
  if (!doorTransform) engine::Debug::Log("!!!Door Transform Not Attached!!!");
  if (!dualDoors) return;
  // The first leaf is passed as the one to skip; otherwise this search would return the same
  // object and both references would move one leaf.
  if (!secondDoorTransform) secondDoorTransform = FindDoorLeaf(transform(), doorTransform.get());
  if (!secondDoorTransform) engine::Debug::Log("!!!Second Door Transform Not Attached!!!");
}

// Order matters here: the obstacles must be collected before anything calls SetObstacles, and the
// ID must be claimed before the preference under it is read or written.
void AutomaticDoorSystem::Start() {
  navMeshObstacle.clear();
  CollectObstacles(transform(), navMeshObstacle);
  FindLeaves();
  idConflict_ = !detail::ClaimUniqueID(ID, *this);
  if (!idConflict_ && engine::Preferences::HasKey(ID)) {
    // A stored state wins over the authored one: 1 means locked, any other number unlocked. The
    // setter also switches the obstacles, hence the early return.
    ClosedForPlayer(engine::Preferences::GetInt(ID) == 1);
    return;
  }
  if (!idConflict_) engine::Preferences::SetInt(ID, closedForPlayer ? 1 : 0);
  // The obstacles follow the lock from the first frame, also on a first run:
  // an open door authored with its obstacles on must not block the way.
  SetObstacles(closedForPlayer);
}

void AutomaticDoorSystem::OnEnable() {
  AIDataAboutPlayer::e_CatchUpFinished.Subscribe(this,
                                                 &AutomaticDoorSystem::CheckPlayerAfterPursuit);
}

void AutomaticDoorSystem::OnDisable() {
  AIDataAboutPlayer::e_CatchUpFinished.Unsubscribe(this,
                                                   &AutomaticDoorSystem::CheckPlayerAfterPursuit);
}

void AutomaticDoorSystem::OnTriggerEnter(engine::Collider& other) {
  GameObject& o = other.gameObject();
  if (IsPlayer(o)) {
    // Called before the player is listed. If the door is locked and the volume was empty,
    // CheckCharsInTrigger therefore still sees an empty list and sends the leaves towards closed.
    InteractWithDoor(true);
    charsObjsInTrigger.emplace_back(&o);
    AIDataAboutPlayer* data = AIDataAboutPlayer::Instance();
    bool catching = data && data->catchUpInProcess;
    if (!AIDataAboutPlayer::pursuit && !catching)
      if (const auto& ask = DoorHooks::Get().showInterstitial) ask();
  }
  for (const char* tag : {"Enemy", "Boss", "Drone"})
    if (o.CompareTag(tag)) charsObjsInTrigger.emplace_back(&o);
  if (o.name() == "Tobrin") charsObjsInTrigger.emplace_back(&o);
  // With only the player listed this moves nothing, since the player is refused by
  // DoYouCanInteractWithThisDoor; it matters when another character is inside.
  if (!charsObjsInTrigger.empty()) InteractWithDoor(false);
}

void AutomaticDoorSystem::OnTriggerExit(engine::Collider& other) {
  GameObject* o = &other.gameObject();
  // Removes as many entries as one entering collider added: an object tagged "Enemy" and named
  // "Tobrin" was listed twice and loses two. An entry already gone, such as a player's dropped by
  // CheckPlayerAfterPursuit, is simply not found.
  for (int n = VisitorCount(*o); n > 0; --n) {
    auto it = std::find(charsObjsInTrigger.begin(), charsObjsInTrigger.end(), o);
    if (it != charsObjsInTrigger.end()) charsObjsInTrigger.erase(it);
  }
  // A visitor destroyed inside the volume leaves no exit: drop what is gone.
  std::erase_if(charsObjsInTrigger, [](const Ref<GameObject>& r) { return !r; });
  if (charsObjsInTrigger.empty()) InteractWithDoor(false);
}

void AutomaticDoorSystem::InteractWithDoor(bool containPlayer) {
  if (containPlayer) {
    if (!closedForPlayer) {
      if (!openProcess)
        StartOpen();
      else if (!closeProcess)
        StartClose();
      return;
    }
    // Reached only when the door is locked for the player. closedLastTime moves only when the hint
    // is shown, so the waiting counts from the last hint, not from the last attempt.
    if (TimeChecker(closedLastTime)) {
      detail::ShowDoorHint("AutomaticDoorSystem '" + gameObject().name() + "'", "Closed");
      closedLastTime = engine::Time::time();
    }
    if (TriggerReactionController::indoor())
      if (const auto& start = DoorHooks::Get().startQuest) start("FindKeyCards");
  }
  // A locked-out player still leads to this check, because a character already inside may be
  // allowed to open the door.
  CheckCharsInTrigger();
}

// The first listed character that is let through starts the opening, even during a closing, which
// OpenDoor then stops. If visitors are present but none qualifies, the door is left as it is; only
// an empty list closes it.
void AutomaticDoorSystem::CheckCharsInTrigger() {
  if (!charsObjsInTrigger.empty()) {
    for (const Ref<GameObject>& o : charsObjsInTrigger) {
      if (o && DoYouCanInteractWithThisDoor(o.get()) && !openProcess) {
        StartOpen();
        return;
      }
    }
    return;
  }
  if (!closeProcess) StartClose();
}

// The exclusion list counts only while the door is locked for the player. Unlocked, every visitor
// but the player passes; locked, a guard on the list is refused and one not on it is admitted.
bool AutomaticDoorSystem::DoYouCanInteractWithThisDoor(GameObject* t_enemy) const {
  if (!t_enemy || IsPlayer(*t_enemy)) return false;
  if (!closedForPlayer) return true;
  return std::find(closedForThisEnemys.begin(), closedForThisEnemys.end(), t_enemy) ==
         closedForThisEnemys.end();
}

bool AutomaticDoorSystem::TimeChecker(float time) const {
  return detail::TimeChecker(time, waitingInterval);
}

void AutomaticDoorSystem::CheckPlayerAfterPursuit() {
  auto it = std::find_if(charsObjsInTrigger.begin(), charsObjsInTrigger.end(),
                         [](const Ref<GameObject>& o) { return o && IsPlayer(*o); });
  if (it != charsObjsInTrigger.end()) charsObjsInTrigger.erase(it);
}

// Ignores both the lock and the list of visitors, and does not change the stored lock.
void AutomaticDoorSystem::ForcedOpenDoor() {
  if (!openProcess) StartOpen();
}

void AutomaticDoorSystem::StartOpen() {
  if (!doorTransform) return;  // reported at start: a door without a leaf cannot move
  openDoorCor = StartRoutine(OpenDoor());
}

void AutomaticDoorSystem::StartClose() {
  if (!doorTransform) return;
  closeDoorCor = StartRoutine(CloseDoor());
}

engine::Routine AutomaticDoorSystem::OpenDoor() {
  // The closing routine is stopped first, or both would pull the same leaf in opposite directions
  // each frame. It then never reaches its own last lines, so its handle and flag are cleared here.
  if (closeDoorCor) StopRoutine(closeDoorCor);
  closeDoorCor = {};
  openProcess = true;
  closeProcess = false;
  // The leaf is tested again on every pass because it may be destroyed between frames. Movement
  // starts from wherever the leaf stands, so a reversal does not jump. At moveSpeed 1 and frames
  // of 0.02 s, a leaf 1.5 units away arrives in about 75 frames.
  while (doorTransform &&
         engine::Vector3::Distance(doorTransform->localPosition(), openLocalPosition) > 0.01f) {
    float step = moveSpeed * engine::Time::deltaTime();
    doorTransform->localPosition(
        engine::Vector3::MoveTowards(doorTransform->localPosition(), openLocalPosition, step));
    if (dualDoors && secondDoorTransform)
      secondDoorTransform->localPosition(engine::Vector3::MoveTowards(
          secondDoorTransform->localPosition(), openLocalPositionSecDoor, step));
    co_await engine::Wait::NextFrame();
  }
  // Cleared on arrival so that a later visitor can start the routine again; with the leaf already
  // in place the loop is then skipped.
  openProcess = false;
  openDoorCor = {};
}

// Mirror of OpenDoor: a stopped opening cannot clear openProcess itself, and if it stayed true
// CheckCharsInTrigger and ForcedOpenDoor would refuse to open the door again.
engine::Routine AutomaticDoorSystem::CloseDoor() {
  if (openDoorCor) StopRoutine(openDoorCor);
  openDoorCor = {};
  openProcess = false;
  closeProcess = true;
  while (doorTransform &&
         engine::Vector3::Distance(doorTransform->localPosition(), closedLocalPosition) > 0.01f) {
    float step = moveSpeed * engine::Time::deltaTime();
    doorTransform->localPosition(
        engine::Vector3::MoveTowards(doorTransform->localPosition(), closedLocalPosition, step));
    if (dualDoors && secondDoorTransform)
      secondDoorTransform->localPosition(engine::Vector3::MoveTowards(
          secondDoorTransform->localPosition(), closedLocalPositionSecDoor, step));
    co_await engine::Wait::NextFrame();
  }
  closeProcess = false;
  closeDoorCor = {};
}

}  // namespace game
