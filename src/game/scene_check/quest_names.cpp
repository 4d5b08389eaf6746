/*
 * Cross-checks the quest names used in the scene against the storyline's list of quests.
 * CollectUses walks the components that hold quest names and records each name as a QuestUse;
 * CheckQuestNames looks the recorded names up in the list, then checks the list itself for unnamed
 * quests, duplicates and missing hints. A field that CollectUses does not read goes unchecked, so
 * a new field holding a quest name has to be added there.
 */
#include "game/scene_check/quest_names.h"

#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui_event.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/code_input.h"
#include "game/interactives/door_lock_controller.h"
#include "game/interactives/i_pad_helper.h"
#include "game/interactives/manual_door_controller.h"
#include "game/localisation/pop_up_massages.h"
#include "game/monitors/monitor_controller.h"
#include "game/monitors/monitor_events_reciever.h"
#include "game/story/dialogs_helper.h"
#include "game/story/final_cut_scene_helper.h"
#include "game/story/finish_quest_event_listener.h"
#include "game/story/generator_power_quest_helper.h"
#include "game/story/johnny_quest_helper.h"
#include "game/story/leave_quest_helper.h"
#include "game/story/quest_list_starter.h"
#include "game/story/quest_trigger_helper.h"
#include "game/story/storyline.h"

namespace game {

namespace {

// One place that names a quest. object is borrowed from the scene and must outlive the check;
// field is the text its finding begins with.
struct QuestUse {
  const engine::GameObject* object;
  std::string field;  // "QuestTriggerHelper.questNameForStart"
  std::string quest;
};

// Gathers uses through one overloaded Add, so that CollectUses can pass a name, a list of names or
// an event in the same way.
class Uses {
 public:
  // An empty name counts as an unused field and is dropped. The other overloads end in this one,
  // so empty entries of a list or an event are dropped as well.
  void Add(const engine::Component& c, const char* field, const std::string& quest) {
    if (!quest.empty()) list.push_back({&c.gameObject(), field, quest});
  }
  void Add(const engine::Component& c, const char* field, const std::vector<std::string>& quests) {
    for (const std::string& quest : quests) Add(c, field, quest);
  }
  // The storyline's operations an authored event calls with a quest's name.
  template <class... Args>
  void Add(const engine::Component& c, const char* field, const engine::UiEvent<Args...>& event) {
    // A call counts when its operation is listed here and its argument holds a string: FinishQuest
    // with the string FindInfo becomes a use of FindInfo, while an operation not listed is passed
    // over whatever its string. A further operation that takes a quest name must be added here to
    // be checked.
    static const std::set<std::string> kQuestOps = {
        "StartQuest",  "StartQuestFromEvent", "StartQuestWithCode", "StartQuestWithColourCode",
        "FinishQuest", "EnableQuestHint",     "DisableQuestHints"};
    for (const engine::PersistentCall& call : event.persistentCalls)
      if (kQuestOps.contains(call.operation) &&
          (call.argument == engine::PersistentCall::Argument::String ||
           call.argument == engine::PersistentCall::Argument::TwoStrings))
        Add(c, field, call.stringArgument);
  }
  std::vector<QuestUse> list;
};

// T cannot be deduced from the arguments, so the caller names the component type; Fn follows from
// the lambda.
template <class T, class Fn>
void Each(Fn fn) {
  for (const T* t : engine::FindObjectsOfType<T>(true)) fn(*t);
}

// storyline may be null. The names written out near the end are added for the game scene alone,
// and the storyline's own two also need it to exist, because their findings are reported at its
// object.
Uses CollectUses(const Storyline* storyline, bool gameScene) {
  Uses u;
  Each<QuestTriggerHelper>([&](const QuestTriggerHelper& c) {
    u.Add(c, "QuestTriggerHelper.questNameForStart", c.questNameForStart);
    u.Add(c, "QuestTriggerHelper.secondQuestNameForStart", c.secondQuestNameForStart);
    u.Add(c, "QuestTriggerHelper.questNameForFinish", c.questNameForFinish);
  });
  Each<QuestListStarter>(
      [&](const QuestListStarter& c) { u.Add(c, "QuestListStarter.questNames", c.questNames); });
  Each<FinishQuestEventListener>([&](const FinishQuestEventListener& c) {
    u.Add(c, "FinishQuestEventListener.comparedQuestName", c.comparedQuestName);
    u.Add(c, "FinishQuestEventListener.afterRestartQuestName", c.afterRestartQuestName);
  });
  Each<DialogsHelper>([&](const DialogsHelper& c) {
    u.Add(c, "DialogsHelper.questNameForDialog", c.questNameForDialog);
    u.Add(c, "DialogsHelper.questNameForStartAfterDialog", c.questNameForStartAfterDialog);
    u.Add(c, "DialogsHelper.questNameForFinishAfterDialog", c.questNameForFinishAfterDialog);
    u.Add(c, "DialogsHelper.questStartEvent", c.questStartEvent);
  });
  Each<JohnnyQuestHelper>([&](const JohnnyQuestHelper& c) {
    u.Add(c, "JohnnyQuestHelper.questName", c.questName);
    u.Add(c, "JohnnyQuestHelper.questNameForRestorePath", c.questNameForRestorePath);
  });
  Each<LeaveQuestHelper>([&](const LeaveQuestHelper& c) {
    u.Add(c, "LeaveQuestHelper.CheckedActiveQuest", c.CheckedActiveQuest);
    u.Add(c, "LeaveQuestHelper.startQuestEvent", c.startQuestEvent);
  });
  Each<FinalCutSceneHelper>([&](const FinalCutSceneHelper& c) {
    u.Add(c, "FinalCutSceneHelper.activationNeededQuest", c.activationNeededQuest);
    u.Add(c, "FinalCutSceneHelper.finalStartNeededQuest", c.finalStartNeededQuest);
  });
  Each<GeneratorPowerQuestHelper>([&](const GeneratorPowerQuestHelper& c) {
    u.Add(c, "GeneratorPowerQuestHelper.QuestNameForComplete", c.QuestNameForComplete);
    u.Add(c, "GeneratorPowerQuestHelper.QuestNameForSliderActivation",
          c.QuestNameForSliderActivation);
  });
  Each<ManualDoorController>([&](const ManualDoorController& c) {
    u.Add(c, "ManualDoorController.questsNameForFinish", c.questsNameForFinish);
  });
  Each<CodeInput>([&](const CodeInput& c) {
    u.Add(c, "CodeInput.questsNameForFinish", c.questsNameForFinish);
  });
  Each<DoorLockController>([&](const DoorLockController& c) {
    u.Add(c, "DoorLockController.questNameForOpen", c.questNameForOpen);
  });
  Each<IPadHelper>([&](const IPadHelper& c) {
    u.Add(c, "IPadHelper.questNameForStartFromUse", c.questNameForStartFromUse);
  });
  Each<MonitorEventsReciever>([&](const MonitorEventsReciever& c) {
    u.Add(c, "MonitorEventsReciever.questNameForStartFromUse", c.questNameForStartFromUse);
    u.Add(c, "MonitorEventsReciever.questNameForFinishFromUse", c.questNameForFinishFromUse);
  });
  Each<MonitorController>([&](const MonitorController& c) {
    u.Add(c, "MonitorController.unblockQuestName", c.unblockQuestName);
    u.Add(c, "MonitorController.questStartIvent", c.questStartIvent);
  });
  // Quests the code starts by name.
  if (gameScene)
    Each<AutomaticDoorSystem>([&](const AutomaticDoorSystem& c) {
      // Each locked door adds its own use, so if FindKeyCards is not in the list, three locked
      // doors give three findings.
      if (c.ClosedForPlayer()) u.Add(c, "AutomaticDoorSystem (a locked door)", "FindKeyCards");
    });
  if (storyline && gameScene) {
    u.Add(*storyline, "Storyline (the intro)", "Arrival");
    u.Add(*storyline, "Storyline (the intro's end)", "FindInfo");
  }
  return u;
}

// The comparison is exact, so a difference in case or a trailing space makes a name count as
// absent.
bool InBook(const Storyline& storyline, const std::string& quest) {
  for (const Quest& q : storyline.questList)
    if (q.questName == quest) return true;
  return false;
}

}  // namespace

void CheckQuestNames(bool gameScene, SceneFindings& out) {
  const Storyline* storyline = engine::FindObjectOfType<Storyline>(true);
  PopUpMassages* hints = engine::FindObjectOfType<PopUpMassages>(true);
  // The range is a data member of the temporary Uses, and the loop's reference to it keeps the
  // whole temporary alive until the loop ends.
  for (const QuestUse& use : CollectUses(storyline, gameScene).list) {
    const std::string path = ObjectPath(*use.object);
    // A scene without a storyline plays no story (a still shot of a place): its triggers
    // wait for nothing. The game scene always needs one.
    if (!storyline) {
      if (gameScene)
        out.push_back({path, use.field + " names the quest \"" + use.quest +
                                 "\" but the scene has no Storyline to hold it"});
    } else if (!InBook(*storyline, use.quest))
      out.push_back({path, use.field + " names the quest \"" + use.quest +
                               "\", which is not in the Storyline's questList"});
  }
  // The checks of the list itself start here and need a storyline to read it from.
  if (!storyline) return;
  const std::string bookPath = ObjectPath(storyline->gameObject());
  std::set<std::string> seen;
  for (const Quest& q : storyline->questList) {
    if (q.questName.empty()) {
      out.push_back({bookPath, "Storyline.questList has a quest without a questName"});
      continue;
    }
    // insert gives false for a name already in the set. A name listed three times gives two
    // findings here, and since repeats skip the hint test below, its hint is checked once.
    if (!seen.insert(q.questName).second) {
      out.push_back({bookPath, "Storyline.questList has the quest \"" + q.questName +
                                   "\" twice: the second is never started"});
      continue;
    }
    // Without PopUpMassages, each distinct named quest gets its own finding rather than the scene
    // getting a single one.
    if (!hints)
      out.push_back({bookPath, "the quest \"" + q.questName +
                                   "\" has no description: the scene has no PopUpMassages"});
    else if (!hints->GetHintByName(q.questName))
      out.push_back({bookPath, "the quest \"" + q.questName +
                                   "\" has no hint of its name in the hint table"});
  }
}

}  // namespace game
