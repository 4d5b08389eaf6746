/*
 * Raises an authored event when the player's body enters the volume while the door is closed to
 * the player and the checked quest is under way.
 */
#include "game/story/leave_quest_helper.h"

#include "engine/data/register.h"
#include "engine/ui/ui_event_codec.h"
#include "game/interactives/automatic_door_system.h"
#include "game/story/story_script_detail.h"

namespace game {

ENGINE_REGISTER_COMPONENT(LeaveQuestHelper, "LeaveQuestHelper") {
  t.Field("CheckedActiveQuest", &LeaveQuestHelper::CheckedActiveQuest)
      .Field("automaticDoor", &LeaveQuestHelper::automaticDoor)
      .Field("startQuestEvent", &LeaveQuestHelper::startQuestEvent);
}

void LeaveQuestHelper::Start() {
  if (!automaticDoor)
    detail::ReportOnce(*this, "LeaveQuestHelper", "no automatic door; the volume does nothing");
}

void LeaveQuestHelper::OnTriggerEnter(engine::Collider& other) {
  if (!detail::IsPlayerBody(other)) return;
  if (!automaticDoor || !automaticDoor->ClosedForPlayer()) return;
  // Nothing records that the event was raised, so each new entry raises it again as long as the
  // conditions hold.
  if (detail::QuestUnderWay(CheckedActiveQuest)) startQuestEvent.Invoke();
}

}  // namespace game
