/*
 * Ties a generator's monitor panel to two quests. When a panel opens, its slider is deactivated
 * unless the activation quest is under way; when a panel closes, the receivers' values are read,
 * and if all are at full power the completion quest is finished. Both reactions hang on static
 * panel events, so they run only while this component is enabled.
 */
#include "game/story/generator_power_quest_helper.h"

#include "engine/core/game_object.h"
#include "engine/data/register.h"
#include "game/monitors/monitor_events_reciever.h"
#include "game/monitors/monitor_panel.h"
#include "game/player/first_person_raycaster.h"
#include "game/story/story_script_detail.h"
#include "game/story/storyline.h"

namespace game {

ENGINE_REGISTER_COMPONENT(GeneratorPowerQuestHelper, "GeneratorPowerQuestHelper") {
  t.Field("QuestNameForComplete", &GeneratorPowerQuestHelper::QuestNameForComplete)
      .Field("QuestNameForSliderActivation",
             &GeneratorPowerQuestHelper::QuestNameForSliderActivation)
      .Field("monitorEventsRecievers", &GeneratorPowerQuestHelper::monitorEventsRecievers)
      .Op("ValueCheckReciver", &GeneratorPowerQuestHelper::ValueCheckReciver);
}

void GeneratorPowerQuestHelper::OnEnable() {
  MonitorPanel::e_MonitorPanelOpened.Subscribe(this, &GeneratorPowerQuestHelper::SliderDeactivate);
  // The closing handler takes no panel, so the check runs whichever panel was closed; it depends
  // on the receivers alone.
  MonitorPanel::e_MonitorPanelClosed.Subscribe(this, &GeneratorPowerQuestHelper::ValueCheckReciver);
}

void GeneratorPowerQuestHelper::OnDisable() {
  MonitorPanel::e_MonitorPanelOpened.Unsubscribe(this,
                                                 &GeneratorPowerQuestHelper::SliderDeactivate);
  MonitorPanel::e_MonitorPanelClosed.Unsubscribe(this,
                                                 &GeneratorPowerQuestHelper::ValueCheckReciver);
}

void GeneratorPowerQuestHelper::SliderDeactivate(MonitorPanel* monitorPanel) {
  FirstPersonRaycaster* ray = FirstPersonRaycaster::Instance();
  // Opening is announced for every panel, so only the one opened while the player's ray rests on
  // this object counts. Without this test other panels would lose their sliders too.
  if (!monitorPanel || !ray || ray->objOnTarget.get() != &gameObject()) return;
  if (!detail::QuestUnderWay(QuestNameForSliderActivation)) monitorPanel->SliderDeactivation();
}

// A receiver that is gone counts as a line that is not at full power.
void GeneratorPowerQuestHelper::ValueCheckReciver() {
  // With no receivers the loop below would find nothing to object to and the quest would finish at
  // the first closing.
  if (monitorEventsRecievers.empty()) return;
  // One line is enough to stop it: with three receivers, two at kFullPower and one lower, the
  // quest stays open. The match must be exact.
  for (const engine::Ref<MonitorEventsReciever>& line : monitorEventsRecievers)
    if (!line || line->recivedValue != kFullPower) return;
  Storyline* story = Storyline::Instance();
  if (story && !QuestNameForComplete.empty()) story->FinishQuest(QuestNameForComplete);
}

}  // namespace game
