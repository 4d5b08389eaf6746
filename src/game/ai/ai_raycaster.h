#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics.h"
#include "game/ai/calc_nav_mesh_path_length.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class AI_Controller;

// A character's eyes: once a frame one ray from the eye ("RayEmiter") toward
// the player, who is in sight when within range, within the view cone and not
// behind anything the ray can hit. Every frame ends in one of the two events,
// which the character's controller listens to. In a pursuit the cone opens all
// round.
class AI_Raycaster : public engine::Component {
 public:
  engine::Event<> e_PlayerDetected;
  engine::Event<> e_PlayerLost;
  float detectionDistance = 50;
  float fieldOfView = 140;
  engine::Ref<engine::Transform> startRayPoint;
  engine::Vector3 lastSightPosition;
  int layermask = engine::Physics::kDefaultRaycastLayers;
  CalcNavMeshPathLength calcNavMeshPathLength;  // kept for the scene data; sight needs no path
  engine::Ref<engine::Transform> thisTransform;
  engine::Ref<AI_Controller> aiController;
  float localFieldOfView = 140;
  engine::Ref<engine::GameObject> prevObjOnTarget;

  engine::GameObject* ObjectOnTarget() const { return objectOnTarget_.get(); }
  // Raises e_PlayerDetected for an object, e_PlayerLost for none.
  void ObjectOnTarget(engine::GameObject* value);

  // Handler of the controller's e_StateChanged.
  void StateChangeReaction();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FindParts();

  engine::Ref<engine::GameObject> objectOnTarget_;
  // The controller the events were given to; only a key for withdrawing them.
  AI_Controller* subscribed_ = nullptr;
};

}  // namespace game
