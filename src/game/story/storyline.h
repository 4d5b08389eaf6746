#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/framework/singletone.h"
#include "game/story/quest.h"

namespace game {

// The game's progress: the book of all quests, the quests under way and the names of the
// quests done. Other parts start and finish quests by name and ask about them; each start
// and finish writes the save file. It also runs the two ends of a new game's intro and,
// when a game is continued, restarts the saved quests quietly.
class Storyline : public Singletone<Storyline> {
 public:
  std::vector<Quest> questList;                     // the book, authored
  std::vector<Quest*> activeQuests;                 // under way, in starting order (into the book)
  std::vector<std::string> completedQuestsNames;    // in finishing order; twice if done twice
  engine::Ref<engine::GameObject> playerCar;        // the intro's car, active while it runs
  engine::Ref<engine::GameObject> staticPlayerCar;  // the car parked outside the intro
  engine::Ref<engine::GameObject> JoIntro;          // shown during the intro only; optional

  static inline engine::Event<> e_StartQuest;
  static inline engine::Event<> e_FinishQuest;
  static inline engine::Event<std::string> e_FinishQuestWithName;
  static inline engine::Event<> e_StartIntro;
  static inline engine::Event<> e_FinishIntro;

  static constexpr float kHintTime = 90;         // how long a paid-for marker set shows
  static constexpr float kStartMassageTime = 7;  // the start message of a quest
  static constexpr float kHideDistance = 1.5f;   // a marker this close to the player hides

  void StartQuest(const std::string& questName, bool fromLoad = false, bool withGraphicCode = false,
                  const std::string& code = "");
  // StartQuest for authored events, which pass a name, or a name and a code.
  void StartQuestFromEvent(const std::string& questName);
  void StartQuestWithCode(const std::string& questName, const std::string& code);
  void StartQuestWithColourCode(const std::string& questName, const std::string& code);
  void FinishQuest(const std::string& questName);
  void SaveQuestsData();
  bool IsInActiveQuests(std::string_view questName) const;
  bool IsInCompletedeQuests(std::string_view questName) const;
  void UpdateQuestLanguage();
  void EnableQuestHint(const std::string& questName);
  void DisableQuestHints(const std::string& questName);
  void LoadQuests();

  void IntroStart();
  void IntroFinish();
  void IntroCloseEyes();
  void IntroOpenEyes();

  // The quest under way with this name, or none.
  Quest* FindActiveQuest(std::string_view questName) const;

  void ResetStaticFields() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine ShowHintCor(Quest* quest, float time);
  void StopMusicInIntro();
  Quest* FindInBook(std::string_view questName);
  void MakeMarkers(Quest& quest);
  void MakeHintSlot(Quest& quest, bool withGraphicCode);
  // One log line per fault and name, so a broken book does not flood the log.
  void ReportOnce(const std::string& line);

  std::set<std::string> reported_;
};

}  // namespace game
