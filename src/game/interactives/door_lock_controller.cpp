/*
 * Decides on each use whether a door opens, unlocks or stays shut with a hint. Use tries the plain
 * button first, then the completed quest, then what the player holds, and stops at the first that
 * settles it. Both ways of unlocking go through Unlock, while refusals go through LimitedHint,
 * which works on a separate time for each kind of hint. The outline is first set by a routine
 * begun in Start and also follows trigger events.
 */
#include "game/interactives/door_lock_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preferences.h"
#include "engine/render/outline.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/door_hints.h"
#include "game/interactives/door_hooks.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(DoorLockController, "DoorLockController") {
  t.Field("key", &DoorLockController::key)
      .Field("keyType", &DoorLockController::keyType)
      .Field("controlledDoor", &DoorLockController::controlledDoor)
      .Field("automaticDoorSystemIDForAttach", &DoorLockController::automaticDoorSystemIDForAttach)
      .Field("openByQuest", &DoorLockController::openByQuest)
      .Field("questNameForOpen", &DoorLockController::questNameForOpen)
      .Field("forceOpenButton", &DoorLockController::forceOpenButton)
      .Field("waitingInterval", &DoorLockController::waitingInterval)
      .Op("Use", &DoorLockController::Use)
      .Op("EnableOutline", &DoorLockController::EnableOutline)
      .Op("DisableOutline", &DoorLockController::DisableOutline);
}

std::string DoorLockController::Who() const {
  return "DoorLockController '" + gameObject().name() + "'";
}

void DoorLockController::Start() {
  if (!controlledDoor)
    engine::Debug::Log("!!!Controlled Door Not Assigned!!! " + gameObject().name());
  outline = GetComponent<engine::Outline>();
  // An outline on the panel itself takes precedence; the parent's is used only without one.
  if (!outline && transform().parent())
    outline = transform().parent()->gameObject().GetComponent<engine::Outline>();
  StartRoutine(AfterStartInitCor());
}

// A missing IntroComplete entry reads as 0 and so counts as a new game.
engine::Routine DoorLockController::AfterStartInitCor() {
  // A new game starts with the intro, during which no panel may glow; only a
  // continued game lights up the locks near the player.
  if (engine::Preferences::GetInt("IntroComplete", 0) != 1) {
    StartRoutine(DisableOutlineCor());
    co_return;
  }
  co_await engine::Wait::Seconds(1);
  co_await engine::Wait::NextFrame();
  CheckDistToPlayer();
}

engine::Routine DoorLockController::DisableOutlineCor() {
  co_await engine::Wait::Seconds(1);
  DisableOutline();
}

void DoorLockController::CheckDistToPlayer() {
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  if (!body || !body->playerTransform) return DisableOutline();
  engine::Vector3 eyes = body->playerTransform->position() + engine::Vector3(0, 1, 0);
  // Height counts too: a lock 8 across and 7 above the eye point is about 10.6 away and stays
  // dark.
  if (engine::Vector3::Distance(transform().position(), eyes) < 10)
    EnableOutline();
  else
    DisableOutline();
}

void DoorLockController::EnableOutline() {
  if (outline) outline->enabled(true);
}

void DoorLockController::DisableOutline() {
  if (outline) outline->enabled(false);
}

void DoorLockController::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("OutlineHelper")) EnableOutline();
}

void DoorLockController::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("OutlineHelper")) DisableOutline();
}

bool DoorLockController::TimeChecker(float time) const {
  return detail::TimeChecker(time, waitingInterval);
}

// lastTime is a reference so that the empty-hand and wrong-card hints each run on their own clock.
// It is stamped even when ShowDoorHint could only log, which limits those log lines as well.
void DoorLockController::LimitedHint(float& lastTime, const char* hintName) {
  if (!TimeChecker(lastTime)) return;
  detail::ShowDoorHint(Who(), hintName);
  lastTime = engine::Time::time();
}

// Callers must have checked controlledDoor, as Use does on entry.
void DoorLockController::Unlock() {
  controlledDoor->ClosedForPlayer(false);
  detail::ShowDoorHint(Who(), "Open");
}

void DoorLockController::Use() {
  if (!controlledDoor) return;
  if (forceOpenButton) {
    controlledDoor->ForcedOpenDoor();
    return;
  }
  // The quest is asked about before the hands are looked at, so no card is needed once it is
  // completed.
  if (openByQuest && controlledDoor->ClosedForPlayer() && !questNameForOpen.empty())
    if (const auto& completed = DoorHooks::Get().isInCompletedeQuests)
      if (completed(questNameForOpen)) return Unlock();

  InventoryForPlayer* inventory = InventoryForPlayer::Instance();
  engine::GameObject* held = inventory ? inventory->objInHands.get() : nullptr;
  if (!held) return LimitedHint(rightCardLastTime, "TakeRightKey");
  bool right = false;
  // A set key asks for that very object: another card of the same type is refused, and keyType is
  // not consulted.
  if (key) {
    right = key.get() == held;
  } else {
    // inventory cannot be null here, since held came from it.
    std::shared_ptr<InventoryItemSC> item = inventory->GetCurrentInvItem();
    right = item && item->itemType == keyType;
  }
  if (right) return Unlock();
  LimitedHint(wrongCardLastTime, "WrongKeyCard");
}

}  // namespace game
