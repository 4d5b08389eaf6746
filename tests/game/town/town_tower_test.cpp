// The corporate tower of the town scene and the story's last five quests, played through the
// pieces a player touches: the security monitor and the colour door, the archive keypad, the
// archive terminal, the locked main door and the reception console, the getaway car at the
// kerb, and the doors that let Tobrin through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/ui/button.h"
#include "engine/ui/find_element.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "game/ai/ai_controller.h"
#include "game/audio/audio_controller.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/code_input.h"
#include "game/interactives/code_panel_controller.h"
#include "game/interactives/color_code_slot.h"
#include "game/interactives/i_pad_helper.h"
#include "game/interactives/manual_door.h"
#include "game/interactives/manual_door_controller.h"
#include "game/interactives/rgb_code_panel_controller.h"
#include "game/monitors/monitor_controller.h"
#include "game/monitors/monitor_panel.h"
#include "game/story/final_cut_scene_helper.h"
#include "game/story/finish_quest_event_listener.h"
#include "game/story/massage_box.h"
#include "game/story/story_street_fixture.h"
#include "game/story/unlock_main_door_quest_helper.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// The tower's root stands at the lot's south-west corner; the module places everything
// from there.
Vector3 Local(float x, float y, float z) {
  return Vector3(x - 38, y, z + 118);
}

const char* kSecurityMonitor = "Tower/TowerLobby/TowerSecurityMonitor";
const char* kReceptionMonitor = "Tower/TowerLobby/TowerReceptionMonitor";
const char* kFront = "Tower/TowerColourDoor/Hinge/HandleFront";
const char* kBack = "Tower/TowerColourDoor/Hinge/HandleBack";
const char* kColourDoor = "Tower/TowerColourDoor/Hinge";
const char* kKeypad = "Tower/TowerArchive/TowerArchiveKeypad";
const char* kArchiveDoor = "Tower/TowerArchive/TowerArchiveDoor";
const char* kArchiveMonitor = "Tower/TowerArchive/TowerArchiveMonitor";
const char* kMainDoor = "Tower/TowerMainDoor";
const char* kStaffDoor = "Tower/TowerLobby/TowerStaffDoor";
const char* kFinalTrigger = "Tower/TowerFinalTrigger";

// The town as a continued game without a save, the player on the street.
class TownTower : public StoryStreet {
 protected:
  void SetUp() override {
    Load("Game");
    if (!withCast) HoldTheCast();
  }
  // The tower's characters off: the story's pieces are tested here, and a guard who spots
  // the player at the keypad would catch them (the doors' test keeps the cast).
  void HoldTheCast() {
    for (const char* who : {"Tower/TowerGuard1", "Tower/TowerGuard2", "Tower/TowerBoss",
                            "Tower/TowerDrone", "Tower/Tobrin"})
      if (GameObject* o = Obj(who)) o->SetActive(false);
    Step();
  }
  bool withCast = false;

  template <class T>
  T* On(const char* path) {
    GameObject* o = GameObject::Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  GameObject* Obj(const char* path) { return GameObject::Find(path); }
  FPSAnimatorController* Body() { return FPSAnimatorController::Instance(); }

  // Puts a body somewhere at once, as a respawn does, and lets physics see it.
  void Place(GameObject& o, Vector3 at) {
    if (auto* agent = o.GetComponent<engine::NavMeshAgent>())
      agent->Warp(at);
    else
      o.transform().position(at);
    Step(3);
  }
  void PlacePlayer(Vector3 at) { Place(*Body()->PlayerObject(), at); }

  // The story up to (and with) `quest` under way, each earlier quest of the tower done.
  void StoryAt(const std::string& quest) {
    for (const char* q : {"OpenArchive", "CopyArchive", "Escape", "UnlockMainDoor", "Final"}) {
      story->StartQuest(q);
      if (quest == q) return;
      story->FinishQuest(q);
    }
  }

  MonitorPanel& Monitor() { return *MonitorPanel::Instance(); }
  void UseMonitor(const char* path) {
    MonitorController* station = On<MonitorController>(path);
    ASSERT_TRUE(station) << path;
    station->Use();
    StepSeconds(0.6);
    ASSERT_TRUE(Monitor().IsActive()) << path;
  }
  void CloseMonitor() {
    Monitor().ClosePanel();
    StepSeconds(0.6);
  }
  void PressAction() { Monitor().actionButton->onClick.Invoke(); }
  // The colour code as the monitor panel shows it: one digit per square, read from the
  // shape drawn on it (0 ●, 1 ▲, 2 ■).
  std::string MonitorColourCode() {
    std::string code;
    for (const auto& square : Monitor().codeImages) {
      auto* shape = square ? square->GetComponentInChildren<engine::Text>() : nullptr;
      if (!shape) return "";
      for (int digit = 0; digit < 3; ++digit)
        if (shape->text == CodeDigitShape(digit)) code += static_cast<char>('0' + digit);
    }
    return code;
  }

  RGBCodePanelController& Colours() { return *RGBCodePanelController::Instance(); }
  // A row set on the colour panel as a player taps it: each slot from untouched.
  void EnterColourRow(const std::string& row) {
    Colours().ClearCode();
    for (std::size_t i = 0; i < row.size(); ++i) {
      engine::Button* b = Colours().codeSlots[i]->GetComponent<engine::Button>();
      for (int t = 0; t < row[i] - '0' + 1; ++t) b->onClick.Invoke();
    }
    FindButton("ColorCodePanel", "EnterBtn")->onClick.Invoke();
    StepSeconds(2);
  }

  engine::Button* FindButton(const char* root, const char* name) {
    return engine::FindChildComponent<engine::Button>(Obj(root)->transform(), name);
  }
  void TypeOnKeypad(const std::string& digits) {
    for (char d : digits)
      FindButton("KeypadPanel", ("Btn" + std::string(1, d)).c_str())->onClick.Invoke();
    FindButton("KeypadPanel", "EnterBtn")->onClick.Invoke();
    StepSeconds(2);
  }

  bool Ringing(FinishQuestEventListener* alarm) {
    AudioController* audio = AudioController::Instance();
    if (!audio || !alarm || !alarm->audioClip) return false;
    for (const auto& s : audio->audioSources)
      if (s && s->clip.get() == alarm->audioClip.get() && s->isPlaying()) return true;
    return false;
  }
  // How far a sliding door's leaf has moved from its closed place.
  float Opened(const char* door) {
    AutomaticDoorSystem* d = On<AutomaticDoorSystem>(door);
    return (d->doorTransform->localPosition() - d->closedLocalPosition).magnitude();
  }
};

TEST_F(TownTower, TheColourDoorOpensOnlyWithTheCodeTheSecurityMonitorShows) {
  PlacePlayer(Local(19, 0, 19));
  // Before the archive is the task the monitor shows the cameras, and no code.
  UseMonitor(kSecurityMonitor);
  EXPECT_EQ(Monitor().screenText->text, Text("TowerSecurityIdle"));
  EXPECT_FALSE(Monitor().RGBCodePanel->activeSelf());
  CloseMonitor();

  StoryAt("OpenArchive");
  UseMonitor(kSecurityMonitor);
  EXPECT_EQ(Monitor().screenText->text, Text("TowerColourMonitor"));
  ASSERT_TRUE(Monitor().RGBCodePanel->activeSelf());
  const std::string shown = MonitorColourCode();
  CloseMonitor();
  ManualDoorController* front = On<ManualDoorController>(kFront);
  ASSERT_TRUE(front);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown, front->GetGeneratedCode());
  EXPECT_EQ(On<ManualDoorController>(kBack)->GetGeneratedCode(), shown) << "one code, two sides";

  ManualDoor* door = On<ManualDoor>(kColourDoor);
  ASSERT_TRUE(door && door->ClosedForPlayer());
  std::string wrong = shown;
  wrong[2] = static_cast<char>('0' + (wrong[2] - '0' + 1) % 3);
  for (const std::string& row : {wrong, shown.substr(0, 3)}) {
    SCOPED_TRACE(row);
    front->Use();
    StepSeconds(0.6);
    ASSERT_TRUE(Colours().IsActive());
    EnterColourRow(row);
    EXPECT_TRUE(door->ClosedForPlayer()) << "a wrong row keeps the wing shut";
    Colours().ClosePanel();
    StepSeconds(0.6);
  }
  front->Use();
  StepSeconds(0.6);
  EnterColourRow(shown);
  EXPECT_FALSE(door->ClosedForPlayer());
  EXPECT_TRUE(story->IsInActiveQuests("OpenArchive")) << "the keypad is still ahead";
  StepSeconds(1);
  front->Use();
  StepSeconds(4);
  EXPECT_FALSE(door->closed) << "the unlocked handle opens the wing";
}

TEST_F(TownTower, TheArchiveKeypadTakesItsCodeFinishesOpenArchiveAndTheArchiveStartsTheCopy) {
  StoryAt("OpenArchive");
  CodeInput* keypad = On<CodeInput>(kKeypad);
  ASSERT_TRUE(keypad);
  const std::string code = keypad->GetGeneratedCode();
  ASSERT_EQ(code.size(), 4u);
  // What a tablet or a monitor linked to the keypad reveals: the code kept under its ID.
  EXPECT_EQ(engine::Preferences::GetString("Town.TowerArchiveKeypad"), code);
  AutomaticDoorSystem* door = On<AutomaticDoorSystem>(kArchiveDoor);
  ASSERT_TRUE(door && door->ClosedForPlayer());

  PlacePlayer(Local(10.5f, 0, 17.2f));
  std::string wrong = code;
  wrong[0] = static_cast<char>('0' + (wrong[0] - '0' + 1) % 10);
  keypad->Use();
  StepSeconds(0.6);
  ASSERT_TRUE(CodePanelController::Instance()->IsActive());
  TypeOnKeypad(wrong);
  EXPECT_TRUE(door->ClosedForPlayer());
  EXPECT_TRUE(story->IsInActiveQuests("OpenArchive"));
  TypeOnKeypad(code);
  EXPECT_FALSE(door->ClosedForPlayer());
  EXPECT_TRUE(story->IsInCompletedeQuests("OpenArchive"));
  EXPECT_FALSE(story->IsInActiveQuests("CopyArchive")) << "not before a step inside";
  CodePanelController::Instance()->ClosePanel();
  StepSeconds(2.5);
  EXPECT_GT(Opened(kArchiveDoor), 1.0f) << "the player at the door: it slides open";

  PlacePlayer(Local(5, 0, 16));
  EXPECT_TRUE(story->IsInActiveQuests("CopyArchive")) << "a step inside starts the copy";
}

TEST_F(TownTower, TheOfficeTabletRevealsTheArchiveKeypadsCodeAndThatCodeOpensTheArchive) {
  GameObject* keypadObject = Obj(kKeypad);
  ASSERT_TRUE(keypadObject);
  IPadHelper* tablet = nullptr;
  for (IPadHelper* t : engine::FindObjectsOfType<IPadHelper>(true))
    if (t->codeGenerator.get() == keypadObject) tablet = t;
  ASSERT_TRUE(tablet) << "a tablet in town reads the archive keypad";
  EXPECT_EQ(tablet->questNameForStartFromUse, "OpenArchive");

  story->StartQuest("GetArchiveCode");
  tablet->Use();
  StepSeconds(0.6);
  ASSERT_TRUE(Monitor().IsActive());
  const std::string code = On<CodeInput>(kKeypad)->GetGeneratedCode();
  EXPECT_NE(Monitor().screenText->text.find(code), std::string::npos) << Monitor().screenText->text;
  CloseMonitor();
  EXPECT_TRUE(story->IsInCompletedeQuests("GetArchiveCode"));
  Quest* open = story->FindActiveQuest("OpenArchive");
  ASSERT_TRUE(open) << "the tablet sets the archive as the task";
  EXPECT_EQ(open->code, code) << "and the quest keeps the code";

  PlacePlayer(Local(10.5f, 0, 17.2f));
  On<CodeInput>(kKeypad)->Use();
  StepSeconds(0.6);
  TypeOnKeypad(open->code);
  EXPECT_FALSE(On<AutomaticDoorSystem>(kArchiveDoor)->ClosedForPlayer());
  EXPECT_TRUE(story->IsInCompletedeQuests("OpenArchive"));
}

TEST_F(TownTower, TheArchiveTerminalCopiesTheFilesRingsTheAlarmAndLocksTheMainDoor) {
  StoryAt("CopyArchive");
  FinishQuestEventListener* alarm = On<FinishQuestEventListener>("Tower/TowerAlarm");
  AutomaticDoorSystem* mainDoor = On<AutomaticDoorSystem>(kMainDoor);
  ASSERT_TRUE(alarm && mainDoor);
  EXPECT_FALSE(Ringing(alarm));
  EXPECT_FALSE(mainDoor->ClosedForPlayer());

  PlacePlayer(Local(2.5f, 0, 16));
  UseMonitor(kArchiveMonitor);
  EXPECT_EQ(Monitor().screenText->text, Text("TowerArchiveFiles"));
  ASSERT_TRUE(Monitor().actionButton->gameObject().activeSelf());
  PressAction();
  StepSeconds(1.5);
  EXPECT_TRUE(story->IsInCompletedeQuests("CopyArchive"));
  EXPECT_TRUE(story->IsInActiveQuests("Escape"));
  EXPECT_TRUE(Ringing(alarm));
  EXPECT_TRUE(mainDoor->ClosedForPlayer());
  EXPECT_EQ(engine::Preferences::GetInt("Town.TowerMainDoor"), 1) << "kept for a reload";
  CloseMonitor();

  // Used again, the terminal has nothing more to copy and offers no button.
  UseMonitor(kArchiveMonitor);
  EXPECT_EQ(Monitor().screenText->text, Text("TowerArchiveCopied"));
  EXPECT_FALSE(Monitor().actionButton->gameObject().activeSelf());
  CloseMonitor();
}

struct LeaveCase {
  const char* under;  // the quest under way
  bool locked;
  bool starts;
};

class TownTowerLeave : public TownTower, public testing::WithParamInterface<LeaveCase> {};

TEST_P(TownTowerLeave, OnlyTheLockedMainDoorDuringTheEscapeStartsUnlockMainDoor) {
  const LeaveCase& c = GetParam();
  StoryAt(c.under);
  AutomaticDoorSystem* mainDoor = On<AutomaticDoorSystem>(kMainDoor);
  mainDoor->ClosedForPlayer(c.locked);
  PlacePlayer(Local(24, 0, 12));
  PlacePlayer(Local(27.5f, 0, 17));
  EXPECT_EQ(story->IsInActiveQuests("UnlockMainDoor"), c.starts);
  EXPECT_EQ(story->IsInCompletedeQuests("Escape"), c.starts);
  EXPECT_EQ(mainDoor->ClosedForPlayer(), c.locked) << "trying the door opens nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, TownTowerLeave,
                         testing::Values(LeaveCase{"Escape", true, true},
                                         LeaveCase{"Escape", false, false},
                                         LeaveCase{"CopyArchive", true, false}));

TEST_F(TownTower, TheReceptionConsoleLiftsTheLockdownAndTheGetawayCarWaits) {
  StoryAt("Escape");
  AutomaticDoorSystem* mainDoor = On<AutomaticDoorSystem>(kMainDoor);
  mainDoor->LockForPlayer();
  engine::Transform* found = Obj("Tower")->transform().Find("TowerFinalTrigger");
  ASSERT_TRUE(found);
  GameObject* finalTrigger = &found->gameObject();
  EXPECT_FALSE(finalTrigger->activeSelf()) << "no way out yet";

  // The console is idle until the player has tried the door.
  PlacePlayer(Local(21.5f, 0, 15.5f));
  UseMonitor(kReceptionMonitor);
  EXPECT_EQ(Monitor().screenText->text, Text("TowerReceptionIdle"));
  EXPECT_FALSE(Monitor().actionButton->gameObject().activeSelf());
  CloseMonitor();

  PlacePlayer(Local(27.5f, 0, 17));
  ASSERT_TRUE(story->IsInActiveQuests("UnlockMainDoor"));
  PlacePlayer(Local(21.5f, 0, 15.5f));
  UseMonitor(kReceptionMonitor);
  EXPECT_EQ(Monitor().screenText->text, Text("TowerLockdownConsole"));
  PressAction();
  Step(3);
  CloseMonitor();
  EXPECT_FALSE(mainDoor->ClosedForPlayer());
  EXPECT_TRUE(finalTrigger->activeSelf());
  EXPECT_TRUE(finalTrigger->transform().Find("TowerGetawayCar")->gameObject().activeInHierarchy());
  engine::Transform* beacon = Obj("Tower/TowerAlarm")->transform().Find("Beacon");
  ASSERT_TRUE(beacon);
  EXPECT_FALSE(beacon->gameObject().activeSelf()) << "the beacon goes dark";
  EXPECT_TRUE(story->IsInCompletedeQuests("UnlockMainDoor"));
  EXPECT_TRUE(story->IsInActiveQuests("Final"));
}

TEST_F(TownTower, TheGetawayCarDrivesOffWithTheClosingTitleAndTheGameEndsInTheMenu) {
  StoryAt("Final");
  On<UnlockMainDoorQuestHelper>("Tower/TowerMainDoorScript")->QuestSettings();
  Step(3);
  ASSERT_TRUE(Obj(kFinalTrigger)->activeSelf());
  GameObject* car = Obj("Tower/TowerFinalTrigger/TowerGetawayCar");
  ASSERT_TRUE(car);
  const float parkedZ = car->transform().position().z;
  EXPECT_NEAR(parkedZ, 135, 0.5f) << "at the kerb in front of the tower";

  PlacePlayer(Local(33, 0, 17));
  FinalCutSceneHelper* final = FinalCutSceneHelper::Instance();
  ASSERT_TRUE(final && final->finalStarted);
  // Three seconds of dark, two at the seat, then the sequence: the car is well down the
  // street by its title.
  StepSeconds(5 + 9.5);
  EXPECT_LT(car->transform().position().z, parkedZ - 20) << "driving south out of town";
  GameObject* title = Obj("Tower/TowerFinalTrigger/FinalTitle/Title");
  ASSERT_TRUE(title && title->activeInHierarchy());
  EXPECT_EQ(title->GetComponent<engine::Text>()->text, std::string("THE END"));
  GameObject* subtitle = Obj("Tower/TowerFinalTrigger/FinalTitle/Subtitle");
  ASSERT_TRUE(subtitle && subtitle->activeInHierarchy());
  EXPECT_NE(subtitle->GetComponent<engine::Text>()->text.find("Hushtown"), std::string::npos);

  for (int frame = 0; frame < 60 * 30 && engine::SceneManager::GetActiveScene().name != "MainMenu";
       ++frame)
    Step();
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
  Step(3);
  EXPECT_FALSE(SaveFileExists());
  EXPECT_EQ(GlobalSettings::GameTime(), 2);
}

// Under the cut scene and the closing title nothing of the play is on screen: no button,
// meter, joystick, item bar, mini map or weapon charge, and no quest line (the last quests
// started just before leave their lines queued).
class TownTowerEnding : public TownTower {
 protected:
  // Every interface graphic drawn visibly this frame, as "Root/.../Name".
  std::vector<std::string> DrawnOnScreen() {
    std::vector<std::string> out;
    for (const auto& list : world.GetService<engine::UiService>().BuildDrawLists())
      for (const auto& item : list.items) {
        if (!item.graphic || item.color.a < 0.02f) continue;
        std::string path;
        for (engine::Transform* t = &item.graphic->transform(); t; t = t->parent())
          path = t->gameObject().name() + (path.empty() ? "" : "/" + path);
        out.push_back(path);
      }
    return out;
  }
  // What may show: the final sequence's own title canvas and the vignette's black.
  static bool PartOfTheEnding(const std::string& path) {
    return path.rfind("Tower/TowerFinalTrigger/FinalTitle", 0) == 0 || path == "HUD/Vignette";
  }
  static bool Contains(const std::vector<std::string>& drawn, const std::string& what) {
    for (const std::string& d : drawn)
      if (d.find(what) != std::string::npos) return true;
    return false;
  }
};

TEST_F(TownTowerEnding, NothingOfTheHudNorAQuestLineShowsOverTheCutSceneAndTheTitle) {
  StoryAt("Final");
  On<UnlockMainDoorQuestHelper>("Tower/TowerMainDoorScript")->QuestSettings();
  StepSeconds(1);
  // In play the HUD is all there: the fixture is not blind.
  const std::vector<std::string> inPlay = DrawnOnScreen();
  for (const char* part :
       {"HUD/Mask/JumpBtn", "PlayerHUD/MetersBack/StaminaMeter", "PlayerHUD/JoystickZone/Knob",
        "InventoryBar/Bar", "HUD/MiniMap", "HUD/MassageBox"})
    EXPECT_TRUE(Contains(inPlay, part)) << part << " is drawn in play";

  // Into the final trigger while the controls' show sequence still runs (a player quick
  // off the mark): the ending's fast hide has the last word.
  hud->EnableUIAnim();
  Step(5);
  PlacePlayer(Local(33, 0, 17));
  ASSERT_TRUE(FinalCutSceneHelper::Instance()->finalStarted);
  EXPECT_EQ(hud->MassageListCount(), 0) << "the quests' lines are dropped";
  struct Moment {
    const char* what;
    double after;  // seconds since the previous moment
  };
  for (const Moment& m : {Moment{"the black screen", 1}, Moment{"the car at the kerb", 5},
                          Moment{"the closing title", 8.5}}) {
    SCOPED_TRACE(m.what);
    StepSeconds(m.after);
    for (const std::string& drawn : DrawnOnScreen())
      EXPECT_TRUE(PartOfTheEnding(drawn)) << drawn << " is drawn during the ending";
    MassageBox* box = MassageBox::Instance();
    EXPECT_FALSE(box && box->Busy()) << "no message box";
  }
  GameObject* title = Obj("Tower/TowerFinalTrigger/FinalTitle/Title");
  ASSERT_TRUE(title && title->activeInHierarchy());
  EXPECT_TRUE(Contains(DrawnOnScreen(), "FinalTitle/Title")) << "the title itself is drawn";
  // Something that would say a line now shows nothing either.
  hud->ShowHintMassage("Final");
  StepSeconds(1);
  EXPECT_FALSE(MassageBox::Instance()->Busy());
}

struct TowerDoorCase {
  const char* who;  // empty: the player
  const char* door;
  Vector3 at;
  bool opens;
};

class TownTowerDoors : public TownTower, public testing::WithParamInterface<TowerDoorCase> {
 protected:
  TownTowerDoors() { withCast = true; }
};

TEST_P(TownTowerDoors, TobrinPassesTheDoorsThatStayShutToThePlayerAndTheArchiveLetsNobodyIn) {
  const TowerDoorCase& c = GetParam();
  ASSERT_TRUE(On<AutomaticDoorSystem>(c.door)->ClosedForPlayer());
  GameObject* visitor = *c.who ? Obj(c.who) : Body()->PlayerObject();
  ASSERT_TRUE(visitor);
  if (auto* ai = visitor->GetComponent<AI_Controller>()) ai->OnePlace(true);
  Place(*visitor, c.at);
  StepSeconds(2.5);
  EXPECT_EQ(Opened(c.door) > 1.0f, c.opens) << Opened(c.door);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TownTowerDoors,
    testing::Values(TowerDoorCase{"", kStaffDoor, Local(26.5f, 0, 25.5f), false},
                    TowerDoorCase{"Tower/Tobrin", kStaffDoor, Local(26.5f, 0, 25.5f), true},
                    TowerDoorCase{"Tower/TowerGuard1", kStaffDoor, Local(26.5f, 0, 25.5f), true},
                    TowerDoorCase{"Tower/Tobrin", kArchiveDoor, Local(10.5f, 0, 16), false},
                    TowerDoorCase{"Tower/TowerGuard2", kArchiveDoor, Local(10.5f, 0, 16), false},
                    TowerDoorCase{"Tower/TowerBoss", kArchiveDoor, Local(10.5f, 0, 16), false}));

}  // namespace
}  // namespace game
