/*
 * Gives a loose item its outline, its noise and its saving. The outline follows the player's
 * distance at the start and trigger contacts afterwards, and stays off while the item is held. A
 * collision is turned into one noise level that feeds the meter, the guards and the sound.
 * InventoryForPlayer switches the outline, prepares the usable component and starts the save timer
 * when an item is thrown.
 */
#include "game/inventory/inventory_item_object.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/outline.h"
#include "game/audio/audio_controller.h"
#include "game/framework/save_controller.h"
#include "game/inventory/i_usable_inventory_item.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_sc.h"
#include "game/player/fps_animator_controller.h"
#include "game/player/noise.h"
#include "game/player/noise_meter_monitor.h"
#include "game/player/player_hooks.h"

namespace game {

ENGINE_REGISTER_COMPONENT(InventoryItemObject, "InventoryItemObject") {
  t.Field("inventoryItemDefinition", &InventoryItemObject::inventoryItemDefinition)
      .Field("itemID", &InventoryItemObject::itemID)
      .Field("uID", &InventoryItemObject::uID)
      .Field("noiseByForce", &InventoryItemObject::noiseByForce)
      .Field("fallSound", &InventoryItemObject::fallSound)
      .Field("storylineObject", &InventoryItemObject::storylineObject)
      .Op("EnableOutline", &InventoryItemObject::EnableOutline)
      .Op("DisableOutline", &InventoryItemObject::DisableOutline)
      .Op("DisableOutlineFast", &InventoryItemObject::DisableOutlineFast)
      .Op("ActivateSaveTimer", &InventoryItemObject::ActivateSaveTimer)
      .Op("SaveAfterOutFromHands", &InventoryItemObject::SaveAfterOutFromHands);
}

namespace {

// The first component of the object that gives the item an action.
engine::Component* FindUsable(const engine::GameObject& object) {
  // The interface is no engine component, so each component is cast to find it, and the first
  // match wins.
  for (const auto& c : object.components())
    if (dynamic_cast<IUsableInventoryItem*>(c.get())) return c.get();
  return nullptr;
}

}  // namespace

IUsableInventoryItem* InventoryItemObject::usableInventoryItem() const {
  // The reference is kept as a plain component and cast on each call; an empty one yields null.
  return dynamic_cast<IUsableInventoryItem*>(usable_.get());
}

// Called on waking and again by InventoryForPlayer. An item whose definition is not usable keeps
// no action, even if it has a fitting component.
void InventoryItemObject::InitUsableComponent() {
  if (inventoryItemDefinition && inventoryItemDefinition->usable)
    usable_ = FindUsable(gameObject());
  if (IUsableInventoryItem* usable = usableInventoryItem())
    usable->InitFields(this, inventoryItemDefinition);
}

void InventoryItemObject::Awake() {
  rigidBody = GetComponent<engine::Rigidbody>();
  InitUsableComponent();
}

void InventoryItemObject::Start() {
  outline = GetComponentInChildren<engine::Outline>(true);
  CheckDistToPlayer();
}

bool InventoryItemObject::IsHeld() const {
  InventoryForPlayer* hands = InventoryForPlayer::Instance();
  return hands && hands->GetCurrentInvItemObj() == this;
}

void InventoryItemObject::CheckDistToPlayer() {
  // PlaceInHand has already asked for the outline to go off on a held item.
  if (IsHeld()) return;
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  if (body && body->playerTransform) {
    // Measured from one unit above the player's position: a player at (0, 0, 0) counts as (0, 1,
    // 0).
    engine::Vector3 chest = body->playerTransform->position() + engine::Vector3(0, 1, 0);
    if (engine::Vector3::Distance(transform().position(), chest) < kOutlineDistance)
      return EnableOutline();
  }
  StartRoutine(DisableOutlineCor());
}

void InventoryItemObject::EnableOutline() {
  if (outline) outline->enabled(true);
}

void InventoryItemObject::DisableOutline() {
  StartRoutine(DisableOutlineCor());
}

void InventoryItemObject::DisableOutlineFast() {
  if (!outline) return;
  // The renderer reads the width each frame, so zero is the refresh too.
  outline->width = 0;
  outline->enabled(false);
}

engine::Routine InventoryItemObject::DisableOutlineCor() {
  // The outline may be found a little after the item wakes; give it a second.
  float elapsed = 0;
  // With the outline already found, this switches it off without waiting. PlaceInHand may ask
  // before Start has looked for it, which is when the wait matters.
  while (!outline && elapsed < 1) {
    co_await engine::Wait::NextFrame();
    elapsed += engine::Time::deltaTime();
  }
  if (outline) outline->enabled(false);
}

void InventoryItemObject::OnTriggerEnter(engine::Collider& other) {
  // Only entering checks for the hand, because switching the outline off is right for a held item
  // too.
  if (other.CompareTag(kOutlineHelperTag) && !IsHeld()) EnableOutline();
}

void InventoryItemObject::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag(kOutlineHelperTag)) StartRoutine(DisableOutlineCor());
}

float InventoryItemObject::NoiseLevelAt(float impactSpeed) const {
  // The result doubles as the sound's volume, so a curve value of 1.4 becomes 1 and a negative one
  // 0.
  return std::clamp(noiseByForce.Evaluate(impactSpeed), 0.0f, 1.0f);
}

void InventoryItemObject::OnCollisionEnter(const engine::Collision& collision) {
  // The speed of the knock itself: after the contact is solved the body has
  // already lost most of it, and a hard landing would make no sound at all.
  Noise noise(NoiseLevelAt(collision.relativeVelocity.magnitude()), transform().position());
  if (NoiseMeterMonitor* meter = NoiseMeterMonitor::Instance()) meter->SetNoise(noise);
  // The hook can be unset, so it is tested before the call.
  if (const auto& toGuards = PlayerHooks::Get().noise) toGuards(noise);
  if (fallSound)
    if (AudioController* audio = AudioController::Instance())
      audio->PlaySoundAtPosition(noise.noisePosition, fallSound, MixerGroup::Scenery, noise.value);
}

void InventoryItemObject::ActivateSaveTimer() {
  StartRoutine(SaveTimer());
}

// Saves twice: once straight after the throw, so that leaving early does not lose it, and again
// about four seconds later, when the item has had time to land.
engine::Routine InventoryItemObject::SaveTimer() {
  SaveAfterOutFromHands();
  co_await engine::Wait::Seconds(4);
  // Still rolling: one frame more, and then it is saved wherever it is.
  if (rigidBody && rigidBody->velocity().magnitude() > 0.1f) co_await engine::Wait::NextFrame();
  SaveAfterOutFromHands();
}

void InventoryItemObject::SaveAfterOutFromHands() {
  SaveController* save = SaveController::Instance();
  if (!save) return;
  // Applies only to storyline items that cannot be stored in the bar.
  if (storylineObject && inventoryItemDefinition && !inventoryItemDefinition->isInventory)
    save->StorylineObjectsForSave();
  save->SaveDataForPlayerSave();
  save->SceneObjectsDataForSave();
  // Comes last, after the calls that prepare the data.
  save->Save();
}

}  // namespace game
