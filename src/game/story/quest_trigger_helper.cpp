/*
 * Moves the storyline on from a trigger volume or an authored event: the player's entry runs
 * StartQuest, which starts up to two quests and ends by calling FinishQuest. FinishQuest can also
 * be called alone through its own op.
 */
#include "game/story/quest_trigger_helper.h"

#include "engine/data/register.h"
#include "game/story/story_script_detail.h"
#include "game/story/storyline.h"

namespace game {

ENGINE_REGISTER_COMPONENT(QuestTriggerHelper, "QuestTriggerHelper") {
  t.Field("questNameForStart", &QuestTriggerHelper::questNameForStart)
      .Field("secondQuestNameForStart", &QuestTriggerHelper::secondQuestNameForStart)
      .Field("questNameForFinish", &QuestTriggerHelper::questNameForFinish)
      .Field("audioClip", &QuestTriggerHelper::audioClip)
      .Op("StartQuest", &QuestTriggerHelper::StartQuest)
      .Op("FinishQuest", &QuestTriggerHelper::FinishQuest);
}

void QuestTriggerHelper::OnTriggerEnter(engine::Collider& other) {
  if (detail::IsPlayerBody(other)) StartQuest();
}

void QuestTriggerHelper::StartQuest() {
  // This return comes before FinishQuest as well, so a finish without a start has to go through
  // the FinishQuest op.
  if (questNameForStart.empty()) return;
  Storyline* story = Storyline::Instance();
  if (!story) {
    detail::ReportOnce(*this, "QuestTriggerHelper", "no storyline in the scene; nothing starts");
    return;
  }
  // Must be asked before the start below: once the quest is among the active ones the answer would
  // be false and the sound would not play.
  bool isNew = !story->IsInActiveQuests(questNameForStart) &&
               !story->IsInCompletedeQuests(questNameForStart);
  if (isNew) detail::PlayAtPlayer(audioClip, MixerGroup::Player);
  story->StartQuest(questNameForStart);
  if (!secondQuestNameForStart.empty()) story->StartQuest(secondQuestNameForStart);
  // Runs even when the storyline turned the starts away, as on a second visit.
  FinishQuest();
}

void QuestTriggerHelper::FinishQuest() {
  Storyline* story = Storyline::Instance();
  if (story && !questNameForFinish.empty()) story->FinishQuest(questNameForFinish);
}

}  // namespace game
