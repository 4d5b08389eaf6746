#include "game/story/unlock_main_door_quest_helper.h"

#include "engine/data/register.h"
#include "game/interactives/automatic_door_system.h"
#include "game/story/story_script_detail.h"

namespace game {

ENGINE_REGISTER_COMPONENT(UnlockMainDoorQuestHelper, "UnlockMainDoorQuestHelper") {
  t.Field("automaticDoor", &UnlockMainDoorQuestHelper::automaticDoor)
      .Field("objectForDisable", &UnlockMainDoorQuestHelper::objectForDisable)
      .Field("finalTrigger", &UnlockMainDoorQuestHelper::finalTrigger)
      .Op("QuestSettings", &UnlockMainDoorQuestHelper::QuestSettings);
}

// Each part is done on its own, so one missing reference does not keep the other two
// from happening.
void UnlockMainDoorQuestHelper::QuestSettings() {
  if (automaticDoor)
    automaticDoor->ClosedForPlayer(false);
  else
    detail::ReportOnce(*this, "UnlockMainDoorQuestHelper", "no main door to open");
  if (objectForDisable) objectForDisable->SetActive(false);
  if (finalTrigger)
    finalTrigger->SetActive(true);
  else
    detail::ReportOnce(*this, "UnlockMainDoorQuestHelper", "no final trigger to show");
}

}  // namespace game
