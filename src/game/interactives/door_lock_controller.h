#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/inventory/item_type.h"
#include "game/player/i_interactive_object.h"

namespace engine {
class GameObject;
class Outline;
}  // namespace engine

namespace game {

class AutomaticDoorSystem;

// The key-card panel beside an automatic door. Used with the right card in the
// hand (one particular card object, or any card of the lock's type) it unlocks
// the door for good; with the wrong card or empty hands it says so, each kind
// of hint at most once a minute. The card stays in the hand. A panel can also
// be a plain open button (opens for the moment, unlocks nothing), and a lock
// can give way once a named quest is completed.
class DoorLockController : public engine::Component, public IInteractiveObject {
 public:
  engine::Ref<engine::GameObject> key;
  ItemType keyType = ItemType::YellowKeyCard;
  engine::Ref<engine::Outline> outline;
  engine::Ref<AutomaticDoorSystem> controlledDoor;
  std::string automaticDoorSystemIDForAttach;
  bool openByQuest = false;
  std::string questNameForOpen;
  bool forceOpenButton = false;
  float wrongCardLastTime = 0;
  float rightCardLastTime = 0;
  float waitingInterval = 60;

  void Use() override;
  bool TimeChecker(float time) const;
  void CheckDistToPlayer();
  void EnableOutline();
  void DisableOutline();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine AfterStartInitCor();
  engine::Routine DisableOutlineCor();
  void Unlock();
  void LimitedHint(float& lastTime, const char* hintName);
  std::string Who() const;
};

}  // namespace game
