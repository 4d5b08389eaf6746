/*
 * Casts a ray along the player's view and turns a change of the hit object into events for the
 * rest of the game. CastRay stores the hit and raises TargetObjChanged; the component is
 * subscribed to that event itself, and OnTargetObjChanged sorts the object by tag into an
 * interactive component, an inventory item or neither. The targets are held in Refs, while the
 * events are static, so subscribing and unsubscribing follow OnEnable and OnDisable.
 */
#include "game/player/first_person_raycaster.h"

#include "engine/core/log.h"
#include "engine/data/register.h"
#include "engine/physics/raycast_hit.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/inventory/inventory_item_object.h"
#include "game/inventory/inventory_system.h"

namespace game {

ENGINE_REGISTER_COMPONENT(FirstPersonRaycaster, "FirstPersonRaycaster") {
  t.Field("rayLength", &FirstPersonRaycaster::rayLength)
      .Field("layerMask", &FirstPersonRaycaster::layerMask)
      .Field("startRayTransform", &FirstPersonRaycaster::startRayTransform);
}

namespace {

// Returns the component rather than its interface, because the Ref that stores it holds an
// engine::Component; with several matches the first in the list wins.
engine::Component* InteractiveComponentOn(const engine::GameObject& go) {
  for (const auto& c : go.components())
    if (dynamic_cast<IInteractiveObject*>(c.get())) return c.get();
  return nullptr;
}

}  // namespace

// The cast of an empty Ref gives null, so callers need one null check for both no target and a
// destroyed one.
IInteractiveObject* FirstPersonRaycaster::interactiveObject() const {
  return dynamic_cast<IInteractiveObject*>(interactiveComponent_.get());
}

void FirstPersonRaycaster::AwakeInit() {}

void FirstPersonRaycaster::ResetStaticFields() {
  TargetObjChanged.Clear();
  InteractiveObjectFinded.Clear();
  InteractiveObjectLost.Clear();
  InventoryObjectFinded.Clear();
  InventoryObjectLost.Clear();
}

void FirstPersonRaycaster::Start() {
  if (startRayTransform) return;
  if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
    startRayTransform = player->transform().Find("FirstPersonCharacter");
  // A missing start point is not fatal: CastRay then treats the frame as a ray that hit nothing.
  if (!startRayTransform) engine::Debug::Log("FirstPersonRaycaster: no \"FirstPersonCharacter\"");
}

// A grabbed item leaves the world under the ray: the lost events go out at once
// rather than when the next ray finds something else.
void FirstPersonRaycaster::OnEnable() {
  TargetObjChanged.Subscribe(this, &FirstPersonRaycaster::OnTargetObjChanged);
  InventorySystem::e_ItemAddToInventory.Subscribe(this, &FirstPersonRaycaster::LostEvents);
}

void FirstPersonRaycaster::OnDisable() {
  TargetObjChanged.Unsubscribe(this, &FirstPersonRaycaster::OnTargetObjChanged);
  InventorySystem::e_ItemAddToInventory.Unsubscribe(this, &FirstPersonRaycaster::LostEvents);
}

// After Update, so the ray follows the view as the mouse or look pad turned it
// this very frame.
void FirstPersonRaycaster::LateUpdate() {
  CastRay();
}

void FirstPersonRaycaster::CastRay() {
  engine::Transform* start = startRayTransform.get();
  std::optional<engine::RaycastHit> hit;
  if (start)
    hit = engine::Physics::Raycast(start->position(), start->forward(), rayLength, layerMask,
                                   engine::QueryTriggerInteraction::Ignore);
  engine::GameObject* hitObject = hit ? hit->gameObject() : nullptr;
  objOnTarget = hitObject;
  // Cleared before the event goes out, so its handlers already read no target.
  if (!hitObject) ClearTargets();
  // Hits of none, A, A, B, none raise the event three times: resting on A stays silent.
  if (objOnTarget.get() != prevObjOnTarget.get()) TargetObjChanged.Raise();
  // Updated after the event, so handlers can still read the previous object here.
  prevObjOnTarget = objOnTarget;
}

void FirstPersonRaycaster::ClearTargets() {
  interactiveComponent_.reset();
  inventoryItemObject.reset();
}

void FirstPersonRaycaster::OnTargetObjChanged() {
  engine::GameObject* target = objOnTarget.get();
  if (!target) return LostEvents();
  if (CanvasUIController* hud = CanvasUIController::Instance()) hud->SwitchToDetectedColor();
  if (target->CompareTag("InteractiveObject")) {
    interactiveComponent_ = InteractiveComponentOn(*target);
    // The tag alone is not enough: without a component that implements the interface the object is
    // announced as lost.
    if (interactiveComponent_)
      InteractiveObjectFinded.Raise();
    else
      InteractiveObjectLost.Raise();
  } else if (target->CompareTag("InventoryObject")) {
    // The collider that was hit may sit on a child of the item, so the search goes up the
    // hierarchy.
    inventoryItemObject = target->GetComponentInParent<InventoryItemObject>();
    InventoryObjectFinded.Raise();
  } else {
    ClearTargets();
    InteractiveObjectLost.Raise();
    InventoryObjectLost.Raise();
  }
}

void FirstPersonRaycaster::LostEvents() {
  if (CanvasUIController* hud = CanvasUIController::Instance()) hud->SwitchToNormalColor();
  InteractiveObjectLost.Raise();
  InventoryObjectLost.Raise();
}

}  // namespace game
