/*
 * Swings a door leaf between two stored local rotations, one step per frame, and mirrors the
 * player's lock in the preference store. Start settles which leaf moves and who owns the stored
 * key, so it has to run before a toggle or a lock change. OpenCloseDoorStart reads closed,
 * openProcess and closeProcess to pick a routine, and Swing updates those flags as it runs. The
 * toggle does not look at closedForPlayer; that check belongs to the caller.
 */
#include "game/interactives/manual_door.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/prefs/preferences.h"
#include "game/ai/ai_data_about_player.h"
#include "game/audio/audio_controller.h"
#include "game/interactives/door_hints.h"
#include "game/interactives/door_hooks.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ManualDoor, "ManualDoor") {
  t.Field("uID", &ManualDoor::uID)
      .Field("ID", &ManualDoor::ID)
      .Field("doorTransform", &ManualDoor::doorTransform)
      .Field("openSpeed", &ManualDoor::openSpeed)
      .Field("closedForPlayer", &ManualDoor::closedForPlayer)
      .Field("closedForThisEnemys", &ManualDoor::closedForThisEnemys)
      .Field("closedRotation", &ManualDoor::closedRotation)
      .Field("openRotation", &ManualDoor::openRotation)
      .Field("closed", &ManualDoor::closed)
      .Field("charsObjsInTrigger", &ManualDoor::charsObjsInTrigger)
      .Field("openCloseSound", &ManualDoor::openCloseSound)
      .Op("OpenCloseDoorStart", &ManualDoor::OpenCloseDoorStart)
      .Op("SetClosedRotation", &ManualDoor::SetClosedRotation)
      .Op("SetOpenRotation", &ManualDoor::SetOpenRotation);
}

namespace {

// The leaf: the first object tagged "InteractiveObject", the door's own
// object first, then its descendants in hierarchy order.
engine::Transform* FindLeaf(engine::Transform& t) {
  // Depth first: a tagged object deep under the first child wins over a tagged second child.
  if (t.gameObject().CompareTag("InteractiveObject")) return &t;
  for (int i = 0; i < t.childCount(); ++i)
    if (engine::Transform* found = FindLeaf(*t.GetChild(i))) return found;
  return nullptr;
}

}  // namespace

bool ManualDoor::SameRotation(engine::Quaternion a, engine::Quaternion b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so 0.999999
  // accepts a difference of about 0.16 degrees.
  float d = engine::Quaternion::Dot(a, b);
  return d > 0.999999f || d < -0.999999f;
}

void ManualDoor::ClosedForPlayer(bool value) {
  closedForPlayer = value;
  if (!idConflict_) engine::Preferences::SetInt(ID, value ? 1 : 0);
}

void ManualDoor::Start() {
  if (!doorTransform) doorTransform = FindLeaf(transform());
  if (!doorTransform) engine::Debug::Log("!!!Door Transform Not Attached!!!");
  idConflict_ = !detail::ClaimUniqueID(ID, *this);
  if (idConflict_) return;
  // The first run seeds the key from the authored lock; from then on the stored value overrides
  // it, and a value other than 1 means unlocked.
  if (!engine::Preferences::HasKey(ID))
    engine::Preferences::SetInt(ID, closedForPlayer ? 1 : 0);
  else
    closedForPlayer = engine::Preferences::GetInt(ID) == 1;
}

bool ManualDoor::RequestAdvertAllowed() const {
  if (AIDataAboutPlayer::pursuit) return false;
  AIDataAboutPlayer* data = AIDataAboutPlayer::Instance();
  return !(data && data->catchUpInProcess);
}

void ManualDoor::OpenCloseDoorStart() {
  if (!doorTransform) return;  // reported at start; a door without a leaf never moves
  if (closed) {
    // An interstitial advert from fully closed, outside a pursuit or a catch.
    const auto& ask = DoorHooks::Get().showInterstitial;
    if (RequestAdvertAllowed() && ask) ask();
    openDoorCor = StartRoutine(OpenDoorCor());
  } else if (openProcess) {
    // A stopped routine never reaches the clean-up at the end of Swing, so the sound and the flag
    // are reset here. Left set, openProcess would make the next use look like another interrupted
    // opening.
    StopRoutine(openDoorCor);
    StopLoopSound();
    openProcess = false;
    closeDoorCor = StartRoutine(CloseDoorCor());
  } else if (closeProcess) {
    StopRoutine(closeDoorCor);
    StopLoopSound();
    closeProcess = false;
    openDoorCor = StartRoutine(OpenDoorCor());
  } else {
    closeDoorCor = StartRoutine(CloseDoorCor());
  }
}

void ManualDoor::SetClosedRotation() {
  if (doorTransform) closedRotation = doorTransform->localRotation();
}

void ManualDoor::SetOpenRotation() {
  if (doorTransform) openRotation = doorTransform->localRotation();
}

engine::Routine ManualDoor::OpenDoorCor() {
  return Swing(true);
}

engine::Routine ManualDoor::CloseDoorCor() {
  return Swing(false);
}

void ManualDoor::StopLoopSound() {
  if (stopLoopSoundData) stopLoopSoundData->Stop();
  stopLoopSoundData.reset();
}

engine::Routine ManualDoor::Swing(bool open) {
  stopLoopSoundData.reset();
  if (open) {
    closed = false;
    openProcess = true;
  } else {
    closeProcess = true;
  }
  const engine::Quaternion target = open ? openRotation : closedRotation;
  if (doorTransform && openCloseSound)
    if (AudioController* audio = AudioController::Instance())
      audio->PlaySoundAtPosition(doorTransform->position(), openCloseSound, MixerGroup::Scenery,
                                 stopLoopSoundData, true, 1.0f);
  // A door without a leaf cannot move: it stays where it was authored.
  while (doorTransform && !SameRotation(doorTransform->localRotation(), target)) {
    // Scaling by the frame time keeps the speed independent of the frame rate: at openSpeed 90 and
    // a frame of 0.02 s the leaf turns at most 1.8 degrees.
    doorTransform->localRotation(engine::Quaternion::RotateTowards(
        doorTransform->localRotation(), target, openSpeed * engine::Time::deltaTime()));
    co_await engine::Wait::NextFrame();
  }
  StopLoopSound();
  if (open) {
    openProcess = false;
  } else {
    closeProcess = false;
    // Set only when the closing swing has ended, whereas opening clears it at the start. A use in
    // mid-closing therefore takes the closeProcess branch and requests no advert.
    closed = true;
  }
}

}  // namespace game
