#include "game/ai/trigger_reaction_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/physics/collider.h"
#include "game/ai/trigger_player_check.h"

namespace game {

ENGINE_REGISTER_COMPONENT(TriggerReactionController, "TriggerReactionController") {
  t.Op("CheckPlayerPosition", &TriggerReactionController::CheckPlayerPosition);
}

void TriggerReactionController::indoor(bool value) {
  playerIndoor = value;
  if (value)
    e_PlayerIndoor.Raise();
  else
    e_PlayerOutdoor.Raise();
  engine::Debug::Log(value ? "Indoor True" : "Indoor False");
}

namespace {

// Active, or authored active in a scene whose objects are still waking: a
// probe later in the scene file than the detector has not woken yet when the
// detector registers, and must count all the same.
bool AuthoredActive(const engine::GameObject& go) {
  for (const engine::Transform* t = &go.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

}  // namespace

void TriggerReactionController::AwakeInit() {
  triggerPlayerChecks.clear();
  for (TriggerPlayerCheck* probe : engine::FindObjectsOfType<TriggerPlayerCheck>(true)) {
    if (!AuthoredActive(probe->gameObject())) continue;
    triggerPlayerChecks.emplace_back(probe);
    probe->gameObject().SetActive(false);
  }
}

void TriggerReactionController::ResetStaticFields() {
  e_PlayerIndoor.Clear();
  e_PlayerOutdoor.Clear();
}

void TriggerReactionController::Start() {
  CheckPlayerPosition();
}

// A check's routine ends with this object's deactivation; without this the
// detector would think a check was still running and refuse every later one.
void TriggerReactionController::OnDisable() {
  checkInProcess = false;
}

void TriggerReactionController::OnTriggerExit(engine::Collider& other) {
  if (IsPlayerBody(other)) CheckPlayerPosition();
}

void TriggerReactionController::CheckPlayerPosition() {
  if (checkInProcess) return;
  StartRoutine(CheckTriggers());
}

engine::Routine TriggerReactionController::CheckTriggers() {
  checkInProcess = true;
  co_await engine::Wait::EndOfFrame();
  for (std::size_t i = 0; i < triggerPlayerChecks.size(); ++i) {
    if (!triggerPlayerChecks[i]) continue;  // a probe taken out of the scene says nothing
    triggerPlayerChecks[i]->gameObject().SetActive(true);
    co_await engine::Wait::Seconds(kProbeSeconds);
    TriggerPlayerCheck* probe = triggerPlayerChecks[i].get();
    if (!probe) continue;
    probe->PlayerFinded();
    probe->gameObject().SetActive(false);
    if (indoor()) break;
  }
  checkInProcess = false;
}

}  // namespace game
