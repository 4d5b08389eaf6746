#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/interactives/i_code_generator.h"
#include "game/player/i_interactive_object.h"

namespace engine {
class Outline;
}

namespace game {

class AutomaticDoorSystem;

// A keypad beside one or more locked automatic doors. Used, it opens the
// keypad panel; the right code unlocks its doors for good and finishes its
// quests. The code is made once per game (or authored) and kept in the
// preference store under `ID`, so tablets and monitors can reveal it.
class CodeInput : public engine::Component, public IInteractiveObject, public ICodeGenerator {
 public:
  std::string uID;
  std::string ID;
  std::vector<engine::Ref<AutomaticDoorSystem>> doorsForControl;
  bool singleDoorControl = true;
  bool enteredCodeUsing = false;
  int codeLength = 4;
  std::string generatedCode;
  bool isRGBCode = false;
  std::vector<std::string> questsNameForFinish;
  engine::Ref<engine::Outline> outline;
  std::vector<std::string> doorsForControlID;

  void Use() override;
  void UnlockDoors();
  std::string GenerateCode() const;
  std::string GetGeneratedCode() const override { return generatedCode; }
  bool IsRGBCode() const override { return isRGBCode; }

  void CheckDistToPlayer();
  void EnableOutline();
  void DisableOutline();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine DisableOutlineCor();
  bool AuthoredCodeIsSound() const;
};

}  // namespace game
