#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

class AI_Controller;

// A character that leaves its round for a quest: while the quest is under way it walks
// a path of its own and stops for good at the quest's door; when the follow-up quest
// starts it is let go, goes back to its normal round, and an object appears. The path
// is worked out again a second after the scene starts, so a reload puts it back on it.
class JohnnyQuestHelper : public engine::Component {
 public:
  std::string questName;
  engine::Ref<engine::Transform> questPathParentTransform;
  std::string questNameForRestorePath;
  engine::Ref<engine::GameObject> questObjForEnable;
  engine::Ref<engine::GameObject> questDoor;

  static constexpr float kAfterStartDelay = 1;
  static constexpr float kHoldDelay = 2;  // seconds of real time at the door

  void AfterStartInit();
  void StartQuest();
  void ResetPathToDefault();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  AI_Controller* Character();
  engine::Routine HoldAtDoorCor();
};

}  // namespace game
