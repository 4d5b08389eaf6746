/*
 * Gives a door handle its colour code and decides what a use of it does. Awake loads or generates
 * the code and, for a parallel pair, hands it to the partner as well. Use then either passes the
 * code to the panel, with UnlockDoors as the callback for a correct entry, or toggles the doors
 * directly. Separately, the outline is switched by trigger contacts and by a distance check made
 * at Start or on request.
 */
#include "game/interactives/manual_door_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preferences.h"
#include "game/ai/ai_data_about_player.h"
#include "game/interactives/door_hints.h"
#include "game/interactives/rgb_code_panel_controller.h"
#include "game/story/storyline.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ManualDoorController, "ManualDoorController") {
  t.Field("uID", &ManualDoorController::uID)
      .Field("ID", &ManualDoorController::ID)
      .Field("doorsForControl", &ManualDoorController::doorsForControl)
      .Field("singleDoorControl", &ManualDoorController::singleDoorControl)
      .Field("parallelMod", &ManualDoorController::parallelMod)
      .Field("mainController", &ManualDoorController::mainController)
      .Field("parallelController", &ManualDoorController::parallelController)
      .Field("codeLength", &ManualDoorController::codeLength)
      .Field("generatedCode", &ManualDoorController::generatedCode)
      .Field("isRGBCode", &ManualDoorController::isRGBCode)
      .Field("outline", &ManualDoorController::outline)
      .Field("questsNameForFinish", &ManualDoorController::questsNameForFinish)
      .Op("Use", &ManualDoorController::Use)
      .Op("UnlockDoors", &ManualDoorController::UnlockDoors)
      .Op("EnableOutline", &ManualDoorController::EnableOutline)
      .Op("DisableOutline", &ManualDoorController::DisableOutline)
      .Op("CheckDistToPlayer", &ManualDoorController::CheckDistToPlayer);
}

namespace {

// An empty code passes, since there is no digit to reject; "031" fails because of its 3.
bool IsColourCode(const std::string& code) {
  for (char c : code)
    if (c < '0' || c > '2') return false;
  return true;
}

}  // namespace

void ManualDoorController::Awake() {
  // Looked up first, so the start-up switch-off below finds it at once and can
  // never land after the distance check has switched it on.
  if (!outline) outline = GetComponent<engine::Outline>();
  if (!outline && transform().parent())
    outline = transform().parent()->gameObject().GetComponent<engine::Outline>();
  StartRoutine(DisableOutlineCor());
  // A handle whose ID another object holds (a prefab placed twice without IDs
  // of its own) must not take over that object's stored code.
  const bool ownsID = detail::ClaimUniqueID(ID, *this);
  // The second half of a pair stops after claiming its ID. Its code is filled in by the main
  // controller's Awake, so generating one here could leave the two sides with different codes.
  if (parallelMod && !mainController) return;
  ManualDoorController* other = parallelMod ? parallelController.get() : nullptr;
  // The claim is made in the partner's name, so the partner's key is written or read only when
  // that ID is really its own.
  const bool otherOwnsID = other && detail::ClaimUniqueID(other->ID, *other);
  if (!ownsID || !engine::Preferences::HasKey(ID)) {
    // A handle without its own ID gets a code for this run only.
    generatedCode = GenerateCode();
    if (ownsID) engine::Preferences::SetString(ID, generatedCode);
    if (other) {
      other->generatedCode = generatedCode;
      // The same code goes under the partner's key too, because a later run reads each half from
      // its own key.
      if (otherOwnsID) engine::Preferences::SetString(other->ID, generatedCode);
    }
  } else {
    generatedCode = engine::Preferences::GetString(ID);
    if (other)
      other->generatedCode =
          otherOwnsID ? engine::Preferences::GetString(other->ID) : generatedCode;
  }
  if (!IsColourCode(generatedCode)) ReportBadCode(generatedCode);
  if (other && !IsColourCode(other->generatedCode)) other->ReportBadCode(other->generatedCode);
}

void ManualDoorController::ReportBadCode(const std::string& code) {
  // The panel cannot enter such a digit: the doors simply stay locked.
  engine::Debug::Log("ManualDoorController \"" + gameObject().name() + "\": colour code \"" + code +
                     "\" has a digit other than 0 to 2");
}

void ManualDoorController::Start() {
  CheckDistToPlayer();
}

std::string ManualDoorController::GenerateCode() {
  std::string code;
  // Range leaves out its upper bound, so the digits are 0, 1 or 2; a codeLength of 3 may give
  // "021", and 0 gives an empty code. The length has to equal the panel's number of slots, or
  // EnterCode can never match it.
  for (std::int32_t i = 0; i < codeLength; ++i)
    code.push_back(static_cast<char>('0' + engine::Random::Range(0, 3)));
  return code;
}

void ManualDoorController::Use() {
  if (doorsForControl.empty()) return;
  // The first door's lock stands for the whole group; UnlockDoors keeps this valid by unlocking
  // the doors together.
  ManualDoor* first = doorsForControl.front().get();
  if (first && first->ClosedForPlayer()) {
    if (RGBCodePanelController* panel = RGBCodePanelController::Instance()) {
      // The panel keeps the callback until another OpenPanel replaces it, which may be after this
      // handle is gone. The reference is therefore resolved when the callback runs, not captured
      // as a bare pointer.
      engine::Ref<ManualDoorController> self(this);
      panel->OpenPanel(generatedCode, [self] {
        if (ManualDoorController* c = self.get()) c->UnlockDoors();
      });
    }
    // Leaves even when there is no panel, so a locked door is not swung.
    return;
  }
  engine::Transform* parent = transform().parent();
  for (const engine::Ref<ManualDoor>& ref : doorsForControl) {
    ManualDoor* door = ref.get();
    if (!door) continue;
    if (!singleDoorControl) {
      door->OpenCloseDoorStart();
    } else if (parent && &door->transform() == parent) {
      // In single mode the door must be the handle's direct parent; a handle nested deeper finds
      // no match and moves nothing.
      door->OpenCloseDoorStart();
      break;
    }
  }
}

void ManualDoorController::UnlockDoors() {
  // Doors come first, so they unlock even without a Storyline. The setter also writes the
  // preference for a door that owns its ID, which keeps it unlocked in later runs.
  for (const engine::Ref<ManualDoor>& ref : doorsForControl)
    if (ManualDoor* door = ref.get()) door->ClosedForPlayer(false);
  Storyline* story = Storyline::Instance();
  if (!story) return;
  for (const std::string& quest : questsNameForFinish)
    if (!quest.empty()) story->FinishQuest(quest);
}

void ManualDoorController::EnableOutline() {
  if (outline) outline->enabled(true);
}

void ManualDoorController::DisableOutline() {
  StartRoutine(DisableOutlineCor());
}

engine::Routine ManualDoorController::DisableOutlineCor() {
  // The outline may be looked up a moment later than this starts (at creation).
  float elapsed = 0;
  // Gives up after about one second of game time, so an object without an outline does not keep
  // the routine running.
  while (!outline && elapsed < 1) {
    co_await engine::Wait::NextFrame();
    elapsed += engine::Time::deltaTime();
  }
  if (outline) outline->enabled(false);
}

void ManualDoorController::CheckDistToPlayer() {
  engine::Transform* player = AIDataAboutPlayer::playerTransform.get();
  // Measured from one unit above the player's position, and exactly 10 is already too far: with
  // the player at the origin, a handle at (6, 1, 8) stays without an outline.
  if (player && engine::Vector3::Distance(transform().position(),
                                          player->position() + engine::Vector3(0, 1, 0)) < 10)
    EnableOutline();
  else
    DisableOutline();
}

void ManualDoorController::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("OutlineHelper")) EnableOutline();
}

void ManualDoorController::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("OutlineHelper")) DisableOutline();
}

}  // namespace game
