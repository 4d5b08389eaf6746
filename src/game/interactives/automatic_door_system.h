#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class NavMeshObstacle;
class Transform;
}  // namespace engine

namespace game {

// A sliding door (one leaf or two) with a trigger volume in front of it. It
// opens for the player and the world's characters that walk into the volume
// and closes when the volume is empty. Locked for the player, it still opens
// for characters not listed as excluded: the player can follow a guard
// through. The lock is kept in the preference store under `ID`, and while it
// holds, the door's navigation obstacles are on.
class AutomaticDoorSystem : public engine::Component {
 public:
  std::string uID;
  std::string ID;
  bool dualDoors = false;
  engine::Ref<engine::Transform> doorTransform;
  engine::Ref<engine::Transform> secondDoorTransform;
  bool closedForPlayer = false;
  std::vector<engine::Ref<engine::GameObject>> closedForThisEnemys;
  float moveSpeed = 1;
  engine::Vector3 closedLocalPosition, openLocalPosition;
  engine::Vector3 closedLocalPositionSecDoor, openLocalPositionSecDoor;
  bool openProcess = false;
  bool closeProcess = false;
  // One entry per collider that entered, so an object may be here twice.
  std::vector<engine::Ref<engine::GameObject>> charsObjsInTrigger;
  std::shared_ptr<engine::AudioClip> openCloseSound;
  std::vector<engine::Ref<engine::NavMeshObstacle>> navMeshObstacle;
  float closedLastTime = 0;
  float waitingInterval = 60;
  engine::RoutineHandle openDoorCor, closeDoorCor;

  bool ClosedForPlayer() const { return closedForPlayer; }
  void ClosedForPlayer(bool value);
  // The lock as an operation authored events can call: a wired call carries no bool.
  void LockForPlayer() { ClosedForPlayer(true); }

  void ForcedOpenDoor();
  void InteractWithDoor(bool containPlayer = false);
  void CheckCharsInTrigger();
  bool DoYouCanInteractWithThisDoor(engine::GameObject* t_enemy) const;
  bool TimeChecker(float time) const;
  void CheckPlayerAfterPursuit();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine OpenDoor();
  engine::Routine CloseDoor();
  void StartOpen();
  void StartClose();
  void FindLeaves();
  void SetObstacles(bool on);
  // Set when the door's ID is already taken by another door: this one then
  // keeps its authored lock and never writes the other's state.
  bool idConflict_ = false;
};

}  // namespace game
