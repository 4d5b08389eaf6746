/*
 * Settles a keypad's code at start-up, hands it to the shared panel on use and unlocks the doors
 * once the panel reports a match. Use relies on Start having run, which claims the ID and then
 * reads the code from the preferences or makes one. Use passes that code with a callback to
 * CodePanelController, which does the comparing and calls back into UnlockDoors. Separately, the
 * outline is set once by distance and then follows trigger events.
 */
#include "game/interactives/code_input.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preferences.h"
#include "engine/render/outline.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/code_panel_controller.h"
#include "game/interactives/door_hints.h"
#include "game/interactives/door_hooks.h"
#include "game/player/fps_animator_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CodeInput, "CodeInput") {
  t.Field("uID", &CodeInput::uID)
      .Field("ID", &CodeInput::ID)
      .Field("doorsForControl", &CodeInput::doorsForControl)
      .Field("singleDoorControl", &CodeInput::singleDoorControl)
      .Field("enteredCodeUsing", &CodeInput::enteredCodeUsing)
      .Field("codeLength", &CodeInput::codeLength)
      .Field("generatedCode", &CodeInput::generatedCode)
      .Field("isRGBCode", &CodeInput::isRGBCode)
      .Field("questsNameForFinish", &CodeInput::questsNameForFinish)
      .Field("doorsForControlID", &CodeInput::doorsForControlID)
      .Op("Use", &CodeInput::Use)
      .Op("UnlockDoors", &CodeInput::UnlockDoors)
      .Op("EnableOutline", &CodeInput::EnableOutline)
      .Op("DisableOutline", &CodeInput::DisableOutline);
}

// The empty test has to stand apart, because all_of is true for an empty string.
bool CodeInput::AuthoredCodeIsSound() const {
  return !generatedCode.empty() && std::all_of(generatedCode.begin(), generatedCode.end(),
                                               [](char c) { return c >= '0' && c <= '9'; });
}

void CodeInput::Start() {
  bool ownsID = detail::ClaimUniqueID(ID, *this);
  // Only a warning; start-up goes on. EnterCode turns each character into c - '0', so an 'A'
  // becomes 17, which no digit key can type.
  if (enteredCodeUsing && !AuthoredCodeIsSound())
    engine::Debug::Log("CodeInput '" + gameObject().name() + "': the authored code '" +
                       generatedCode + "' is not a string of digits; no entry can match it");
  if (!enteredCodeUsing && codeLength <= 0)
    engine::Debug::Log("CodeInput '" + gameObject().name() +
                       "': codeLength must be at least 1; no entry can match an empty code");
  if (ownsID && engine::Preferences::HasKey(ID)) {
    generatedCode = engine::Preferences::GetString(ID);
  } else {
    generatedCode = GenerateCode();
    // A keypad that lost the claim must not write here, or it would replace the entry of the
    // component that holds the ID.
    if (ownsID) engine::Preferences::SetString(ID, generatedCode);
  }
  outline = GetComponent<engine::Outline>();
  if (!outline && transform().parent())
    outline = transform().parent()->gameObject().GetComponent<engine::Outline>();
  CheckDistToPlayer();
}

std::string CodeInput::GenerateCode() const {
  if (enteredCodeUsing && !generatedCode.empty()) return generatedCode;
  std::string code;
  // Relies on Range leaving out its upper bound, since '0' + 10 would be ':'. A codeLength of zero
  // or less yields an empty string.
  for (int i = 0; i < codeLength; ++i)
    code += static_cast<char>('0' + engine::Random::Range(0, 10));
  return code;
}

void CodeInput::Use() {
  // Only the first door decides whether the panel opens, though UnlockDoors later handles the
  // whole list.
  if (doorsForControl.empty() || !doorsForControl.front()) return;
  if (!doorsForControl.front()->ClosedForPlayer()) return;  // it opens by itself
  CodePanelController* panel = CodePanelController::Instance();
  if (!panel) {
    engine::Debug::Log("CodeInput '" + gameObject().name() + "': no keypad panel in the scene");
    return;
  }
  // The panel keeps the callback after this call returns, so the lambda tests a Ref instead of
  // holding a bare this.
  engine::Ref<CodeInput> self(this);
  panel->OpenPanel(generatedCode, [self] {
    if (self) self->UnlockDoors();
  });
}

// The doors are unlocked before the quests are finished; empty door entries, blank quest names and
// an unset hook are skipped.
void CodeInput::UnlockDoors() {
  for (engine::Ref<AutomaticDoorSystem>& door : doorsForControl)
    if (door) door->ClosedForPlayer(false);
  const auto& finish = DoorHooks::Get().finishQuest;
  for (const std::string& quest : questsNameForFinish)
    if (!quest.empty() && finish) finish(quest);
}

void CodeInput::CheckDistToPlayer() {
  FPSAnimatorController* body = FPSAnimatorController::Instance();
  if (!body || !body->playerTransform) return DisableOutline();
  // The eye point lies one unit above the player's position. With the player at the origin, a
  // keypad at (9, 1, 0) glows, while one at (10, 1, 0) does not, as the limit is strict.
  engine::Vector3 eyes = body->playerTransform->position() + engine::Vector3(0, 1, 0);
  if (engine::Vector3::Distance(transform().position(), eyes) < 10)
    EnableOutline();
  else
    DisableOutline();
}

engine::Routine CodeInput::DisableOutlineCor() {
  co_await engine::Wait::Seconds(1);
  DisableOutline();
}

void CodeInput::EnableOutline() {
  if (outline) outline->enabled(true);
}

void CodeInput::DisableOutline() {
  if (outline) outline->enabled(false);
}

void CodeInput::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("OutlineHelper")) EnableOutline();
}

void CodeInput::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("OutlineHelper")) StartRoutine(DisableOutlineCor());
}

}  // namespace game
