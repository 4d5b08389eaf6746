#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/quaternion.h"
#include "game/audio/func_n_source.h"

namespace game {

// A hinged door: its leaf swings between two authored local rotations at
// `openSpeed` degrees per second while a looping creak plays. A handle
// (ManualDoorController) toggles it; a use during a swing turns the swing back
// from wherever the leaf is. The lock for the player lives here and in the
// preference store under `ID`.
class ManualDoor : public engine::Component {
 public:
  std::string uID;
  std::string ID;
  engine::Ref<engine::Transform> doorTransform;
  float openSpeed = 1;
  bool closedForPlayer = false;
  std::vector<engine::Ref<engine::GameObject>> closedForThisEnemys;
  engine::Quaternion closedRotation = engine::Quaternion::identity();
  engine::Quaternion openRotation = engine::Quaternion::identity();
  bool closed = true;
  bool openProcess = false;
  bool closeProcess = false;
  std::vector<engine::Ref<engine::GameObject>> charsObjsInTrigger;
  std::shared_ptr<engine::AudioClip> openCloseSound;
  std::optional<FuncNSource> stopLoopSoundData;
  engine::RoutineHandle openDoorCor;
  engine::RoutineHandle closeDoorCor;

  bool ClosedForPlayer() const { return closedForPlayer; }
  void ClosedForPlayer(bool value);

  void OpenCloseDoorStart();
  void SetClosedRotation();
  void SetOpenRotation();

  engine::Routine OpenDoorCor();
  engine::Routine CloseDoorCor();

  // Whether two rotations count as the same for the swing: the unit
  // quaternions' dot product exceeds 0.999999 (either sign: q and -q are one
  // rotation, and a leaf must never swing the long way round to reach it).
  static bool SameRotation(engine::Quaternion a, engine::Quaternion b);

  void Start() override;

 private:
  engine::Routine Swing(bool open);
  // Set when another door, handle or keypad already holds this door's ID: this
  // one then keeps its authored lock and never writes the other's key.
  bool idConflict_ = false;
  void StopLoopSound();
  bool RequestAdvertAllowed() const;
};

}  // namespace game
