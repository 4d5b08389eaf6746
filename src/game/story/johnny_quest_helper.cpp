/*
 * Switches a character between its normal round and a quest path. StartQuest puts it on the path
 * and starts the quest, AfterStartInit puts it back there after a load, and touching the quest
 * door holds it in place. Each quest start then runs ResetPathToDefault, which acts only if the
 * follow-up quest is under way.
 */
#include "game/story/johnny_quest_helper.h"

#include "engine/data/register.h"
#include "engine/physics/collider.h"
#include "game/ai/ai_controller.h"
#include "game/story/story_script_detail.h"
#include "game/story/storyline.h"

namespace game {

ENGINE_REGISTER_COMPONENT(JohnnyQuestHelper, "JohnnyQuestHelper") {
  t.Field("questName", &JohnnyQuestHelper::questName)
      .Field("questPathParentTransform", &JohnnyQuestHelper::questPathParentTransform)
      .Field("questNameForRestorePath", &JohnnyQuestHelper::questNameForRestorePath)
      .Field("questObjForEnable", &JohnnyQuestHelper::questObjForEnable)
      .Field("questDoor", &JohnnyQuestHelper::questDoor)
      .Op("StartQuest", &JohnnyQuestHelper::StartQuest)
      .Op("ResetPathToDefault", &JohnnyQuestHelper::ResetPathToDefault);
}

void JohnnyQuestHelper::OnEnable() {
  // The event fires for any quest, so the handler does its own filtering by
  // questNameForRestorePath.
  Storyline::e_StartQuest.Subscribe(this, &JohnnyQuestHelper::ResetPathToDefault);
}

void JohnnyQuestHelper::OnDisable() {
  Storyline::e_StartQuest.Unsubscribe(this, &JohnnyQuestHelper::ResetPathToDefault);
}

void JohnnyQuestHelper::Start() {
  if (!GetComponent<AI_Controller>())
    detail::ReportOnce(*this, "JohnnyQuestHelper",
                       "no AI_Controller on the object; it does nothing");
  else if (!questPathParentTransform)
    detail::ReportOnce(*this, "JohnnyQuestHelper", "no quest path; the character keeps its round");
  Invoke([this] { AfterStartInit(); }, kAfterStartDelay);
}

// Looked up on every call and null when the object has no controller, so callers test the result.
AI_Controller* JohnnyQuestHelper::Character() {
  return GetComponent<AI_Controller>();
}

void JohnnyQuestHelper::AfterStartInit() {
  AI_Controller* character = Character();
  if (character && questPathParentTransform && detail::QuestUnderWay(questName))
    character->ChangeAIPath(questPathParentTransform.get());
}

void JohnnyQuestHelper::StartQuest() {
  AI_Controller* character = Character();
  if (character && questPathParentTransform)
    character->ChangeAIPath(questPathParentTransform.get());
  // An empty questName skips only the storyline call; the path change above has already been made.
  if (Storyline* story = Storyline::Instance(); story && !questName.empty())
    story->StartQuest(questName);
}

void JohnnyQuestHelper::ResetPathToDefault() {
  if (!detail::QuestUnderWay(questNameForRestorePath)) return;
  if (AI_Controller* character = Character()) {
    // HoldAtDoorCor may have pinned the character, so the hold is lifted before the round is
    // restored.
    character->OnePlace(false);
    character->RestoreAiPath();
  }
  if (questObjForEnable) questObjForEnable->SetActive(true);
}

void JohnnyQuestHelper::OnTriggerEnter(engine::Collider& other) {
  // Compared by object identity: only the one assigned door counts, and with no door assigned
  // nothing is ever held.
  if (!questDoor || &other.gameObject() != questDoor.get()) return;
  if (detail::QuestUnderWay(questName)) StartRoutine(HoldAtDoorCor());
}

engine::Routine JohnnyQuestHelper::HoldAtDoorCor() {
  // Real time keeps counting when the time scale is 0, for instance while the help panel is open.
  co_await engine::Wait::RealSeconds(kHoldDelay);
  if (AI_Controller* character = Character()) character->OnePlace(true);
}

}  // namespace game
