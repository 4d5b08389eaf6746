/*
 * Goes through the scene's components of several types, one type after another, and tests the
 * references their work depends on. CheckReferences visits the components through Each and hands
 * their fields to one Report, which appends a finding with the object's path for each test that
 * fails. A finding does not end the run, so one call can report several problems, in the order the
 * types are visited.
 */
#include "game/scene_check/references.h"

#include <string>
#include <vector>

#include "engine/anim/timeline_player.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_path.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/door_lock_controller.h"
#include "game/monitors/monitor_events_reciever.h"
#include "game/story/final_cut_scene_helper.h"
#include "game/story/generator_power_quest_helper.h"
#include "game/story/jo_activation_quest_helper.h"
#include "game/story/johnny_quest_helper.h"
#include "game/story/leave_quest_helper.h"
#include "game/story/storyline.h"
#include "game/story/unlock_main_door_quest_helper.h"

namespace game {

namespace {

// The callback takes the component by reference, so the lambdas below need no null test of their
// own.
template <class T, class Fn>
void Each(Fn fn) {
  for (const T* t : engine::FindObjectsOfType<T>(true)) fn(*t);
}

// Holds the three tests that the component types share. They write straight into the caller's
// list, which must outlive the Report.
class Report {
 public:
  explicit Report(SceneFindings& out) : out_(out) {}
  template <class R>
  void Needed(const engine::Component& c, const char* field, const R& ref, const char* why) {
    if (!ref)
      out_.push_back({ObjectPath(c.gameObject()), std::string(field) + " is not set: " + why});
  }
  template <class R>
  void NoNone(const engine::Component& c, const std::string& field, const std::vector<R>& refs) {
    // The index in the finding counts from 0: in a list of three whose last entry is unset, the
    // text names field[2]. An empty list passes without a finding, so a list that must have
    // entries needs a test of its own.
    for (std::size_t i = 0; i < refs.size(); ++i)
      if (!refs[i])
        out_.push_back({ObjectPath(c.gameObject()),
                        field + "[" + std::to_string(i) + "] points to no object"});
  }
  void Points(const engine::Component& c, const char* field, const engine::Transform* parent,
              const char* who) {
    // An unset parent is passed over here, so a required one has to go through Needed as well. The
    // points are counted by building an AI_Path from the parent, which takes a non-const
    // Transform, hence the cast.
    if (parent && AI_Path(const_cast<engine::Transform*>(parent)).ai_pathPointsList.empty())
      out_.push_back(
          {ObjectPath(c.gameObject()),
           std::string(field) + " '" + parent->gameObject().name() + "' holds no points: " + who});
  }

 private:
  SceneFindings& out_;
};

}  // namespace

void CheckReferences(bool gameScene, SceneFindings& out) {
  Report r(out);
  Each<Storyline>([&](const Storyline& c) {
    if (gameScene) {
      r.Needed(c, "Storyline.playerCar", c.playerCar, "the intro has no car to play in");
      r.Needed(c, "Storyline.staticPlayerCar", c.staticPlayerCar,
               "no car is parked after the intro");
    }
    // The quest's name goes into the field text because all quests of a storyline share one object
    // path, which alone would not tell them apart.
    for (const Quest& q : c.questList)
      r.NoNone(c, "the quest \"" + q.questName + "\"'s objectsForHint", q.objectsForHint);
  });
  Each<LeaveQuestHelper>([&](const LeaveQuestHelper& c) {
    r.Needed(c, "LeaveQuestHelper.automaticDoor", c.automaticDoor, "no door is locked behind you");
  });
  Each<UnlockMainDoorQuestHelper>([&](const UnlockMainDoorQuestHelper& c) {
    r.Needed(c, "UnlockMainDoorQuestHelper.automaticDoor", c.automaticDoor,
             "the main door never unlocks");
    r.Needed(c, "UnlockMainDoorQuestHelper.finalTrigger", c.finalTrigger,
             "the final trigger never shows");
  });
  Each<FinalCutSceneHelper>([&](const FinalCutSceneHelper& c) {
    r.Needed(c, "FinalCutSceneHelper.finalCutScenePoint", c.finalCutScenePoint,
             "the cut scene has nowhere to put the player");
    r.Needed(c, "FinalCutSceneHelper.timelinePlayer", c.timelinePlayer,
             "the cut scene never plays");
  });
  Each<JohnnyQuestHelper>([&](const JohnnyQuestHelper& c) {
    r.Needed(c, "JohnnyQuestHelper.questPathParentTransform", c.questPathParentTransform,
             "Johnny has no way to walk");
    // At most one of the two findings appears: Needed reports an unset parent, Points a parent
    // that is set but holds no points.
    r.Points(c, "JohnnyQuestHelper.questPathParentTransform", c.questPathParentTransform.get(),
             "Johnny has no way to walk");
  });
  Each<DoorLockController>([&](const DoorLockController& c) {
    r.Needed(c, "DoorLockController.controlledDoor", c.controlledDoor, "the lock opens nothing");
  });
  Each<GeneratorPowerQuestHelper>([&](const GeneratorPowerQuestHelper& c) {
    // Tested apart from the entries, since NoNone loops over nothing when the list is empty and
    // would stay silent.
    if (c.monitorEventsRecievers.empty())
      out.push_back({ObjectPath(c.gameObject()),
                     "GeneratorPowerQuestHelper.monitorEventsRecievers is empty: the power "
                     "quest can never finish"});
    r.NoNone(c, "GeneratorPowerQuestHelper.monitorEventsRecievers", c.monitorEventsRecievers);
  });
  Each<JoActivationQuestHelper>([&](const JoActivationQuestHelper& c) {
    r.NoNone(c, "JoActivationQuestHelper.controlledAI", c.controlledAI);
    r.NoNone(c, "JoActivationQuestHelper.controlledObjs", c.controlledObjs);
  });
  Each<AI_Controller>([&](const AI_Controller& c) {
    // There is no Needed call for this field, so a character with no path parent at all gives no
    // finding; only a parent without points does.
    r.Points(c, "AI_Controller.pathPointsParent", c.pathPointsParent.get(),
             "the character has nowhere to patrol");
  });
}

}  // namespace game
