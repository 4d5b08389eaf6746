/*
 * Lets held characters go and hides objects when the player first touches the volume, and
 * remembers this in the preferences. Start and PlayerTouched both go through the Unblocked setter,
 * which stores the state and applies its effects; the sound is left to PlayerTouched, so restoring
 * a stored state is silent.
 */
#include "game/story/jo_activation_quest_helper.h"

#include "engine/data/register.h"
#include "engine/prefs/preferences.h"
#include "game/ai/ai_controller.h"
#include "game/story/story_script_detail.h"

namespace game {

ENGINE_REGISTER_COMPONENT(JoActivationQuestHelper, "JoActivationQuestHelper") {
  t.Field("controlledAI", &JoActivationQuestHelper::controlledAI)
      .Field("controlledObjs", &JoActivationQuestHelper::controlledObjs)
      .Field("audioClip", &JoActivationQuestHelper::audioClip)
      .Field("ID", &JoActivationQuestHelper::ID);
}

void JoActivationQuestHelper::Unblocked(bool value) {
  if (ID.empty()) {
    detail::ReportOnce(*this, "JoActivationQuestHelper", "has no ID: its state is not stored");
  } else {
    engine::Preferences::SetInt(ID, value ? 1 : 0);
  }
  // Set even without an ID, so the touch still works only once while this component lives.
  unblocked = value;
  if (!value) return;
  for (const engine::Ref<AI_Controller>& character : controlledAI) {
    AI_Controller* c = character.get();
    // Characters that are not held are skipped, so their current state is not replaced by Wait.
    if (!c || !c->OnePlace()) continue;
    c->OnePlace(false);
    c->StateChanger(AI_State::Wait);
  }
  for (const engine::Ref<engine::GameObject>& object : controlledObjs)
    if (object) StartRoutine(HideLaterCor(object));
}

engine::Routine JoActivationQuestHelper::HideLaterCor(engine::Ref<engine::GameObject> object) {
  co_await engine::Wait::Seconds(kHideDelay);
  // The object may have been destroyed during the wait, so the reference is tested again.
  if (object) object->SetActive(false);
}

void JoActivationQuestHelper::Start() {
  if (ID.empty()) {
    Unblocked(false);
    return;
  }
  // On a first run this stores 0, so the read below finds a key.
  if (!engine::Preferences::HasKey(ID)) Unblocked(false);
  switch (engine::Preferences::GetInt(ID)) {
    case 0:
      Unblocked(false);
      break;
    case 1:
      Unblocked(true);
      break;
    default:  // a value this script never writes: leave the scene as authored
      break;
  }
}

void JoActivationQuestHelper::OnTriggerEnter(engine::Collider& other) {
  PlayerTouched(other);
}

void JoActivationQuestHelper::OnTriggerExit(engine::Collider& other) {
  PlayerTouched(other);
}

void JoActivationQuestHelper::PlayerTouched(engine::Collider& other) {
  if (unblocked || !detail::IsPlayerBody(other)) return;
  Unblocked(true);
  detail::PlayAtPlayer(audioClip, MixerGroup::Player);
}

}  // namespace game
