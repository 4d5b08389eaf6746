#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/framework/singletone.h"
#include "game/player/i_interactive_object.h"

namespace game {

class InventoryItemObject;

// What the centre of the screen points at. One ray a frame from the camera
// holder; a change of the hit object is announced at once, so the HUD lights
// up or greys out its buttons in the same frame the view moves.
class FirstPersonRaycaster : public Singletone<FirstPersonRaycaster> {
 public:
  float rayLength = 2.5f;
  int layerMask = engine::Physics::kDefaultRaycastLayers;
  // The player's "FirstPersonCharacter"; found under the "Player" object when
  // the scene leaves it unset.
  engine::Ref<engine::Transform> startRayTransform;
  engine::Ref<engine::GameObject> objOnTarget;
  engine::Ref<engine::GameObject> prevObjOnTarget;
  // The targeted inventory item: what the inventory's grab takes.
  engine::Ref<InventoryItemObject> inventoryItemObject;

  static inline engine::Event<> TargetObjChanged;
  static inline engine::Event<> InteractiveObjectFinded;
  static inline engine::Event<> InteractiveObjectLost;
  static inline engine::Event<> InventoryObjectFinded;
  static inline engine::Event<> InventoryObjectLost;

  // The targeted interactive object, or none (it reads none once its object is gone).
  IInteractiveObject* interactiveObject() const;
  // Other parts of the game use it as the player's eye point.
  engine::Transform* GetStartPointOfRaycast() const { return startRayTransform.get(); }

  // One ray: what the view centre hits now, with TargetObjChanged on a change.
  void CastRay();
  // The reaction to a change of the hit object.
  void OnTargetObjChanged();
  // Normal centre colour and both lost events; the stored targets stay. Also
  // what a grab must run, because a grabbed item leaves the world under the ray.
  void LostEvents();

  void AwakeInit() override;
  void ResetStaticFields() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void ClearTargets();

  engine::Ref<engine::Component> interactiveComponent_;
};

}  // namespace game
