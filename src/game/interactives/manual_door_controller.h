#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/outline.h"
#include "game/interactives/i_code_generator.h"
#include "game/interactives/manual_door.h"
#include "game/player/i_interactive_object.h"

namespace game {

// The handle (or panel) of one or more hinged doors. Used while its doors are
// locked for the player it opens the colour code panel with its colour code;
// otherwise it swings its own door (the one it hangs on) or all of its doors.
// The colour code is made once per game from the digits 0 to 2 and kept in
// the preference store under `ID`; a parallel pair (a handle on each side)
// shares one code, made and stored by its main controller.
class ManualDoorController : public engine::Component,
                             public IInteractiveObject,
                             public ICodeGenerator {
 public:
  std::string uID;
  std::string ID;
  std::vector<engine::Ref<ManualDoor>> doorsForControl;
  bool singleDoorControl = true;
  bool parallelMod = false;
  bool mainController = false;
  engine::Ref<ManualDoorController> parallelController;
  std::int32_t codeLength = 0;
  std::string generatedCode;
  bool isRGBCode = false;
  engine::Ref<engine::Outline> outline;
  std::vector<std::string> questsNameForFinish;

  void Use() override;
  void UnlockDoors();
  std::string GenerateCode();
  std::string GetGeneratedCode() const override { return generatedCode; }
  bool IsRGBCode() const override { return isRGBCode; }

  void EnableOutline();
  void DisableOutline();
  void CheckDistToPlayer();
  engine::Routine DisableOutlineCor();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void ReportBadCode(const std::string& code);
};

}  // namespace game
