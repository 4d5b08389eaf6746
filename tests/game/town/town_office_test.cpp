// The town's office block played in the headless world: the yellow door and the card
// from the storeroom, Jo's room, the tablet room that waits for the power, the guards,
// the robot and the lobby's drone, and the stair that joins the two floors for the
// player and for the characters' navigation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_path.h"
#include "engine/nav/navigation.h"
#include "engine/prefs/preferences.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/drones_controller.h"
#include "game/ai/trigger_player_check.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/hud/canvas_ui_controller.h"
#include "game/interactives/automatic_door_system.h"
#include "game/interactives/code_input.h"
#include "game/interactives/door_hooks.h"
#include "game/interactives/door_lock_controller.h"
#include "game/interactives/i_pad_helper.h"
#include "game/inventory/inventory_for_player.h"
#include "game/inventory/inventory_item_object.h"
#include "game/localisation/languages.h"
#include "game/localisation/pop_up.h"
#include "game/localisation/pop_up_massages.h"
#include "game/monitors/monitor_panel.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/dialogs_helper.h"
#include "game/story/story_hooks.h"
#include "game/story/storyline.h"
#include "support/restore.h"
#include "support/result_check.h"
#include "town_fixture.h"

namespace game {
namespace {

using engine::Vector3;

// The office's lot starts here; the tests speak in the building's own coordinates.
Vector3 Office(float x, float y, float z) {
  // Shifts by the lot's corner at (-36, 36) and leaves the height alone: Office(22, 0.02f, 5) is
  // the world point (-14, 0.02, 41).
  return Vector3(-36 + x, y, 36 + z);
}

// Takes a world point but bounds in the building's own coordinates. The comparisons are strict, so
// a point on an edge counts as outside, and the height is ignored, so callers check y themselves.
// For example, the bounds 0.5, 14, 7, 21 accept world x between -35.5 and -29 and z between 50 and
// 57.
bool Inside(Vector3 p, float x0, float z0, float x1, float z1) {
  return p.x > -36 + x0 && p.x < -36 + x1 && p.z > 36 + z0 && p.z < 36 + z1;
}

// The town loaded as a continued game without a save: nothing is under way at first.
class TownOffice : public TownTest {
 protected:
  // A member rather than a line in SetUp, so the hooks are taken hold of before the town loads and
  // let go only when the fixture is destroyed.
  testing_support::Restore<DoorHooks> doorHooks{DoorHooks::Get()};
  void SetUp() override { LoadContinued(20); }

  // Gives null both when no object has the name and when the object lacks the component, so a
  // failed ASSERT on the result does not tell the two apart.
  template <class T>
  T* On(const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  Vector3 Feet() { return PlayerPosition(); }

  // Puts the player somewhere at once, as a respawn does, and lets physics see it.
  void PlacePlayer(Vector3 at, float yawDegrees = 0) { PlaceAt(at, yawDegrees, 3); }
  // Puts the player somewhere and lets the indoor detector decide where that is.
  void PlacePlayerAndCheck(Vector3 at, float yawDegrees = 0) {
    WaitForIndoorVerdict();  // a check under way began before the player moved
    PlacePlayer(at, yawDegrees);
    // This only asks the question. The verdict comes some frames later, so without the second wait
    // indoor() could still answer for the old place.
    TriggerReactionController::Instance()->CheckPlayerPosition();
    WaitForIndoorVerdict();
  }
  // A character put somewhere, standing and facing a direction, with a long wait ahead.
  static void PlaceCharacter(AI_Controller& c, Vector3 at, float yawDegrees) {
    // Set ahead of StateChanger, so the long interval is already in place when the wait begins.
    c.waitingInterval = 1000;
    // Warp moves the navigation agent but takes no facing. The transform is then given the same
    // point along with the yaw, so agent and object agree on where the character stands.
    c.agent->Warp(at);
    c.transform().SetPositionAndRotation(at, engine::Quaternion::Euler(0, yawDegrees, 0));
    c.StateChanger(AI_State::Wait);
  }
  // Returns void because it uses ASSERT macros, which need that. A fatal failure leaves only this
  // helper and not the test that called it, so the tests call it as their last statement.
  void ExpectChase(const char* name, Vector3 guardAt, Vector3 playerAt);
  template <class Fn>
  bool RunUntil(Fn done, double seconds) {
    // Counts frames at 60 to the second, so 6 seconds allow 360 steps. The condition is tested
    // before each step, which means one that already holds costs no frame, and once more after the
    // last step.
    for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // For the tests of doors and quests: the block's enemies leave, so no catch sends the
  // player out to the street halfway through.
  void SendTheGuardsAway() {
    // Jo is not on this list, since the quest tests still need Jo in place behind the yellow door.
    for (const char* name : {"OfficeGuard1", "OfficeGuard2", "OfficeRobot", "OfficeDrone"})
      engine::GameObject::Find(name)->SetActive(false);
  }
  // How the storyline looks once an earlier part of the story is done, as a loaded save has it.
  void AlreadyFinished(const char* quest) { story->completedQuestsNames.push_back(quest); }
  bool Active(const char* quest) { return story->IsInActiveQuests(quest); }
  bool Done(const char* quest) { return story->IsInCompletedeQuests(quest); }
  // An unknown name gives an empty string instead of a crash, and Queued(Hint(...)) then searches
  // for a message with no text.
  std::string Hint(const char* name) {
    PopUp* hint = PopUpMassages::Instance()->GetHintByName(name);
    return hint ? hint->displayedText : std::string();
  }
  // Wants the whole text to match exactly, and sees only the messages in the list at the moment of
  // the call.
  bool Queued(const std::string& text) {
    for (const Massage& m : CanvasUIController::Instance()->massageList)
      if (m.massage == text) return true;
    return false;
  }
  // The leaf slides toward negative x from about 0 when shut. The tests read anything above -0.01
  // as still shut and anything below -1.8 as open.
  static float LeafX(AutomaticDoorSystem& d) { return d.doorTransform->localPosition().x; }
};

TEST_F(TownOffice, TheBlockStandsOnItsLotWithItsCastAndNoComplaint) {
  // Gives the scripts three seconds to start and run, so that complaints from the first frames are
  // in the log before it is searched.
  StepSeconds(3);
  engine::GameObject* root = engine::GameObject::Find("Office");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->transform().position(), Office(0, 0, 0));
  // Looks for the bare word, whatever kind of line it is in, so even a harmless log message that
  // names one of the block's objects fails the test.
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find("Office"), std::string::npos) << line;

  struct Cast {
    const char* name;
    AI_Type type;
    size_t pathPoints;
  };
  for (const Cast& c : {Cast{"OfficeGuard1", AI_Type::Enemy, 4},
                        {"OfficeGuard2", AI_Type::Enemy, 4},
                        {"OfficeRobot", AI_Type::Enemy, 3},
                        {"OfficeJo", AI_Type::Friend, 2}}) {
    AI_Controller* ai = On<AI_Controller>(c.name);
    ASSERT_TRUE(ai) << c.name;
    EXPECT_EQ(ai->AI_Type_Change(), c.type) << c.name;
    EXPECT_EQ(ai->aiPath.ai_pathPointsList.size(), c.pathPoints) << c.name;
  }
  EXPECT_TRUE(On<AI_Controller>("OfficeJo")->OnePlace()) << "Jo is held until the player comes";
  ASSERT_TRUE(On<DronesController>("OfficeDrone"));
  EXPECT_TRUE(On<AutomaticDoorSystem>("OfficeLockedDoor")->ClosedForPlayer());
  EXPECT_TRUE(On<AutomaticDoorSystem>("OfficeTabletDoor")->ClosedForPlayer());

  const auto& probes = TriggerReactionController::Instance()->triggerPlayerChecks;
  // Entries may be null, so each is tested before its name is read.
  EXPECT_TRUE(std::any_of(probes.begin(), probes.end(), [](const auto& p) {
    return p && p->gameObject().name() == "OfficeProbe";
  })) << "the indoor detector asks the office's probe";
}

TEST_F(TownOffice, ThePlayerOnEitherFloorIsIndoorsAndOutOnTheStreetIsNot) {
  SendTheGuardsAway();  // a whole check is long enough for a patrol to come by
  struct Spot {
    const char* where;
    Vector3 at;
    bool indoor;
  };
  // The street comes last, after three places indoors, so the verdict has to turn from true to
  // false and a stale one would be caught.
  for (const Spot& s :
       {Spot{"the lobby", Office(22, 0.02f, 6), true},
        Spot{"Jo's room", Office(8, 0.02f, 25), true}, Spot{"upstairs", Office(14, 3.6f, 14), true},
        Spot{"the street in front", Office(31, 0, 8), false}}) {
    PlacePlayerAndCheck(s.at);
    EXPECT_EQ(TriggerReactionController::indoor(), s.indoor) << s.where;
  }
}

TEST_F(TownOffice, TheYellowDoorStartsTheCardHuntRefusesEmptyHandsAndOpensWithTheStoreroomCard) {
  AutomaticDoorSystem* door = On<AutomaticDoorSystem>("OfficeLockedDoor");
  DoorLockController* lock = On<DoorLockController>("OfficeYellowLock");
  ASSERT_TRUE(door && lock);
  SendTheGuardsAway();
  // The indoor verdict is settled here because the hunt is meant to start from a locked door met
  // indoors. The plain PlacePlayer calls further down do not ask the detector again.
  PlacePlayerAndCheck(Office(11.5f, 0.02f, 11), 0);  // in the corridor, facing the door
  ASSERT_TRUE(TriggerReactionController::indoor());
  // Shows that the quest is not yet under way, so the check after the bump proves that touching
  // the door started it.
  EXPECT_FALSE(Active("FindKeyCards"));

  PlacePlayer(Office(11.5f, 0.02f, 12.9f), 0);  // walks into the door
  StepSeconds(1);
  EXPECT_TRUE(Active("FindKeyCards")) << "a locked door indoors starts the card hunt";
  EXPECT_TRUE(Queued(Hint("Closed")));
  EXPECT_GT(LeafX(*door), -0.01f) << "and stays shut";

  // Use is called on the lock directly, not through a key press and the view's ray, so this tests
  // the lock's answer and not whether the player can aim at it.
  lock->Use();  // with empty hands
  EXPECT_TRUE(door->ClosedForPlayer());
  EXPECT_TRUE(Queued(Hint("TakeRightKey")));

  // The card lies in the storeroom, on the crate by the shelf.
  engine::GameObject* card = engine::GameObject::Find("OfficeYellowCard");
  ASSERT_TRUE(card);
  EXPECT_TRUE(Inside(card->transform().position(), 0.5f, 14, 7, 21)) << "in the storeroom";
  EXPECT_GT(card->transform().position().y, 0.5f) << "still on the crate, not fallen through";
  PlacePlayer(Office(3.5f, 0.02f, 17.5f), 200);
  InventoryForPlayer* hands = InventoryForPlayer::Instance();
  hands->PickUpItem(card->GetComponent<InventoryItemObject>());
  Step(2);
  ASSERT_EQ(hands->objInHands.get(), card);

  PlacePlayer(Office(12.8f, 0.02f, 12.6f), 0);  // back at the lock
  lock->Use();
  // The lock changes within the call to Use, with no frame in between. The leaf is a separate
  // matter: it moves once the player stands at the door, which is why the next check waits 2.5
  // seconds.
  EXPECT_FALSE(door->ClosedForPlayer()) << "the yellow card opens it for good";
  EXPECT_EQ(hands->objInHands.get(), card) << "and stays in the hand";
  PlacePlayer(Office(11.5f, 0.02f, 12.9f), 0);
  StepSeconds(2.5);
  EXPECT_LT(LeafX(*door), -1.8f) << "the door slides open for the player";

  PlacePlayer(Office(11.5f, 0.02f, 18.5f), 0);  // through it, into the back hall
  StepSeconds(0.5);
  EXPECT_TRUE(Done("FindKeyCards"));
  EXPECT_TRUE(Active("FreeJo"));
}

TEST_F(TownOffice, NoCardButTheYellowOneOpensTheDoorAndNoCharacterOfTheBlockOpensItForThePlayer) {
  AutomaticDoorSystem* door = On<AutomaticDoorSystem>("OfficeLockedDoor");
  ASSERT_TRUE(door);
  // The door is asked about each character directly, so neither has to walk up to it.
  for (const char* name : {"OfficeGuard1", "OfficeRobot"})
    EXPECT_FALSE(door->DoYouCanInteractWithThisDoor(&On<AI_Controller>(name)->gameObject()))
        << name << " walks by without opening the way to Jo";
  // Read from the lock's own setting instead of trying other cards on it.
  EXPECT_EQ(On<DoorLockController>("OfficeYellowLock")->keyType, ItemType::YellowKeyCard);
}

TEST_F(TownOffice, ReachingJosRoomLetsJoGoFinishesFreeJoAndTheBarsGoOut) {
  SendTheGuardsAway();
  // These lines stand in for the card hunt: its quest is marked finished, FreeJo is started by
  // hand and the yellow door is unlocked without a card.
  AlreadyFinished("FindKeyCards");
  story->StartQuest("FreeJo");
  ASSERT_TRUE(Active("FreeJo"));
  On<AutomaticDoorSystem>("OfficeLockedDoor")->ClosedForPlayer(false);
  AI_Controller* jo = On<AI_Controller>("OfficeJo");
  ASSERT_TRUE(jo && jo->OnePlace());
  // Without this, the last check would also pass if the bars had never been there.
  ASSERT_TRUE(engine::GameObject::Find("OfficeJoBars"));

  PlacePlayer(Office(11.5f, 0.02f, 18.5f), 0);
  PlacePlayer(Office(11.5f, 0.02f, 22.4f), 0);  // in Jo's doorway
  // Checked with no waiting beyond PlacePlayer's own, so the quest must change hands almost as
  // soon as the player is in the doorway. The bars take longer and get four seconds below.
  EXPECT_TRUE(Done("FreeJo"));
  EXPECT_TRUE(Active("TalkToJohnny")) << "Jo sends Vee to the power station";
  EXPECT_FALSE(jo->OnePlace()) << "Jo is let go";
  // Falls back to 0 when nothing is stored, so only a value that was really written passes.
  EXPECT_EQ(engine::Preferences::GetInt("JoUnblocked", 0), 1);
  StepSeconds(4);
  EXPECT_FALSE(engine::GameObject::Find("OfficeJoBars")) << "the bars are out";
}

TEST_F(TownOffice, JoAndTheReceptionistSpeakTheirLinesInEachLanguage) {
  DialogsHelper* jo = On<DialogsHelper>("OfficeJoVoice");
  DialogsHelper* clerk = On<DialogsHelper>("OfficeClerk");
  ASSERT_TRUE(jo && clerk);
  EXPECT_EQ(engine::GameObject::Find("OfficeJoVoice")->tag(), "InteractiveObject");
  EXPECT_EQ(jo->questNameForDialog, "TalkToJohnny");
  EXPECT_EQ(jo->dialogMassages.size(), 3u) << "every one of Jo's lines has its text";
  EXPECT_EQ(jo->defaulMassages.size(), 1u);
  EXPECT_EQ(clerk->defaulMassages.size(), 2u) << "the receptionist's aside about the guards";
  // Quest names such as FreeJo and GetArchiveCode are looked up here as well, because their texts
  // are kept as hints under the same name.
  for (const char* name :
       {"OfficeJoLine1", "OfficeJoLine2", "OfficeJoLine3", "OfficeJoWaiting", "OfficeClerkAside1",
        "OfficeClerkAside2", "FreeJo", "GetArchiveCode", "OfficeSecurityLog", "OfficeTabletNote"}) {
    PopUp* hint = PopUpMassages::Instance()->GetHintByName(name);
    ASSERT_TRUE(hint) << name;
    // The count catches a language that has no entry at all, and the loop below catches an entry
    // left blank and names its language.
    ASSERT_EQ(hint->displayedTexts.size(), kLanguageCount) << name;
    for (const DisplayedText& text : hint->displayedTexts)
      EXPECT_FALSE(text.text.empty()) << name << " in " << text.langName;
  }
}

TEST_F(TownOffice, TheTabletRoomStaysShutUntilThePowerIsBackWhateverCardIsHeld) {
  AutomaticDoorSystem* door = On<AutomaticDoorSystem>("OfficeTabletDoor");
  DoorLockController* panel = On<DoorLockController>("OfficeTabletDoorPanel");
  ASSERT_TRUE(door && panel);
  SendTheGuardsAway();
  PlacePlayer(Office(5.8f, 3.6f, 11.2f), 180);
  panel->Use();
  EXPECT_TRUE(door->ClosedForPlayer()) << "no power, empty hands";

  InventoryForPlayer* hands = InventoryForPlayer::Instance();
  // Picked up by a direct call, so the card reaches the hand although the player stands upstairs
  // and it lies in the storeroom below.
  hands->PickUpItem(On<InventoryItemObject>("OfficeYellowCard"));
  Step(2);
  // If the hand were still empty, the second refusal would only repeat the first case.
  ASSERT_TRUE(hands->objInHands);
  panel->Use();
  EXPECT_TRUE(door->ClosedForPlayer()) << "the yellow card is no way round the power";

  // The card is still held and the player has not moved, so the finished PowerUp quest is the only
  // thing that differs from the refusal above.
  AlreadyFinished("PowerUp");
  panel->Use();
  EXPECT_FALSE(door->ClosedForPlayer()) << "with the power back the panel opens it";
  // Moves the player from the panel to the front of the door, since unlocking it does not by
  // itself show that the leaf slides.
  PlacePlayer(Office(4, 3.6f, 11.2f), 180);
  StepSeconds(2.5);
  EXPECT_LT(LeafX(*door), -1.8f);
}

TEST_F(TownOffice, ReadingTheTabletShowsTheArchiveCodeFinishesGetArchiveCodeAndStartsOpenArchive) {
  SendTheGuardsAway();
  // The quest is started by hand and the tablet is taken by a direct call, so this test needs
  // neither the power nor the tablet room's door.
  story->StartQuest("GetArchiveCode");
  ASSERT_TRUE(Active("GetArchiveCode"));
  engine::GameObject* tablet = engine::GameObject::Find("OfficeTablet");
  ASSERT_TRUE(tablet);
  EXPECT_TRUE(Inside(tablet->transform().position(), 0.5f, 0.5f, 8, 10)) << "in the tablet room";
  EXPECT_GT(tablet->transform().position().y, 3.6f) << "upstairs, on its desk";
  IPadHelper* reader = tablet->GetComponent<IPadHelper>();
  CodeInput* keypad = Comp<CodeInput>("TowerArchiveKeypad");
  ASSERT_TRUE(reader && keypad);
  EXPECT_EQ(reader->codeGenerator.get(), &keypad->gameObject()) << "the tower's archive keypad";
  // Taken from the keypad before the tablet is used, so the screen and the quest list are both
  // measured against the keypad's own value.
  const std::string code = keypad->GetGeneratedCode();
  ASSERT_EQ(code.size(), 4u);

  InventoryForPlayer::Instance()->PickUpItem(tablet->GetComponent<InventoryItemObject>());
  Step(2);
  reader->Use();
  StepSeconds(0.6);
  MonitorPanel* panel = MonitorPanel::Instance();
  ASSERT_TRUE(panel && panel->IsActive());
  EXPECT_NE(panel->screenText->text.find(code), std::string::npos) << panel->screenText->text;
  EXPECT_TRUE(Done("GetArchiveCode"));
  // Fatal on failure, because the next line reads the code through the active quest.
  ASSERT_TRUE(Active("OpenArchive"));
  EXPECT_EQ(story->FindActiveQuest("OpenArchive")->code, code) << "the quest list keeps the code";
}

// A guard put in front of the player, first looking away while the player comes in and is
// found indoors, then turned to face the player: it sees, gives chase and closes in.
void TownOffice::ExpectChase(const char* name, Vector3 guardAt, Vector3 playerAt) {
  AI_Controller* guard = On<AI_Controller>(name);
  ASSERT_TRUE(guard);
  // Yaw 180 looks toward smaller z and yaw 0 toward larger. The player stands at the larger z, for
  // instance 8 against the guard's 3, so the guard first has its back turned and faces the player
  // only after the second placing.
  PlaceCharacter(*guard, guardAt, 180);
  PlacePlayerAndCheck(playerAt, 180);
  ASSERT_TRUE(TriggerReactionController::indoor());
  PlaceCharacter(*guard, guardAt, 0);
  ASSERT_TRUE(RunUntil([&] { return guard->State() == AI_State::Pursuit; }, 6));
  // Taken when the chase has already begun, so only the ground gained during the next half second
  // counts. Both distances are measured to where the player is afterwards, and the gap must shrink
  // by more than 0.3.
  const Vector3 from = guard->transform().position();
  StepSeconds(0.5);
  EXPECT_LT(Vector3::Distance(guard->transform().position(), Feet()),
            Vector3::Distance(from, Feet()) - 0.3f)
      << "it closes in";
}

TEST_F(TownOffice, TheGroundFloorGuardSeesThePlayerInTheLobbyAndGivesChase) {
  ExpectChase("OfficeGuard1", Office(22, 0.02f, 3), Office(22, 0.02f, 8));
}

TEST_F(TownOffice, TheUpperFloorGuardSeesThePlayerAmongTheDesksAndGivesChase) {
  ExpectChase("OfficeGuard2", Office(14, 3.6f, 12), Office(14, 3.6f, 17));
}

TEST_F(TownOffice, TheDroneHoversOverTheLobbyAndPatrolsIt) {
  DronesController* drone = On<DronesController>("OfficeDrone");
  ASSERT_TRUE(drone);
  const Vector3 start = drone->transform().position();
  bool moved = false, stayed = true, underCeiling = true;
  for (int frame = 0; frame < 40 * 60; ++frame) {
    Step();
    Vector3 at = drone->transform().position();
    // One frame far enough from the start is enough for this flag, while the two below fail for
    // good on a single bad frame. Height is zeroed out, so bobbing up and down does not pass for
    // patrolling.
    moved |= Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(start.x, 0, start.z)) > 3;
    stayed &= Inside(at, 16, 0.5f, 27.5f, 29.5f);
    // The upper limit lies below the upper floor's height of 3.6, so a drone that rose through the
    // ceiling would fail.
    underCeiling &= at.y > 0.8f && at.y < 3.3f;
  }
  EXPECT_TRUE(moved) << "the drone patrols";
  EXPECT_TRUE(stayed) << "over the lobby";
  EXPECT_TRUE(underCeiling);
}

TEST_F(TownOffice, TheNavigationJoinsTheFloorsAndOnlyTheYellowDoorLeadsToJo) {
  const int all = engine::Navigation::kAllAreas;
  engine::NavMeshPath path;
  struct Way {
    const char* to;
    Vector3 at;
  };
  for (const Way& w : {Way{"upstairs by the tablet room", Office(4, 3.6f, 12)},
                       Way{"the storeroom", Office(3.5f, 0.02f, 17.5f)},
                       Way{"the far office", Office(4, 0.02f, 4)}}) {
    EXPECT_EQ(engine::Navigation::CalculatePath(Office(22, 0.02f, 5), w.at, all, path),
              engine::NavMeshPathStatus::PathComplete)
        << "from the lobby to " << w.to;
  }
  const Vector3 lobby = Office(22, 0.02f, 5), jo = Office(6, 0.02f, 24);
  // Expects exactly a partial path, one that starts toward Jo but cannot arrive. Accepting
  // anything short of complete would also let through a query that found no path at all.
  EXPECT_EQ(engine::Navigation::CalculatePath(lobby, jo, all, path),
            engine::NavMeshPathStatus::PathPartial)
      << "the locked door shuts Jo's wing off";
  // The same switch that unlocks the door for the player opens the way for navigation, which gets
  // three frames to take the change in.
  On<AutomaticDoorSystem>("OfficeLockedDoor")->ClosedForPlayer(false);
  Step(3);
  EXPECT_EQ(engine::Navigation::CalculatePath(lobby, jo, all, path),
            engine::NavMeshPathStatus::PathComplete)
      << "and the open one lets through";
}

TEST_F(TownOffice, ThePlayerWalksUpTheStairToTheUpperFloor) {
  PlacePlayer(Office(26.2f, 0.02f, 18.5f), 0);  // at the foot of the stair, facing up it
  engine::Input::SetAxis("Vertical", 1);
  // EXPECT and not ASSERT, so that a climb that gets stuck still reaches ClearAxis and the stick
  // does not stay pushed. The goal is 26.5 on the lot, or 62.5 in the world, 8 metres on from the
  // start.
  EXPECT_TRUE(RunUntil([&] { return Feet().z > 36 + 26.5f; }, 12)) << "stuck at " << Feet().z;
  engine::Input::ClearAxis("Vertical");
  EXPECT_NEAR(Feet().y, 3.6f, 0.15f) << "on the upper floor";
}

TEST_F(TownOffice, ThePlayerWalksInFromTheStreetUpTheStairAndToTheTabletRoomDoor) {
  SendTheGuardsAway();
  WaitForIndoorVerdict();
  PlaceAt(Office(30.5f, 0, 15), -90);  // on the sidewalk before the street door
  WaitForIndoorVerdict();
  // Establishes that the player counts as outdoors first, so the later true verdict must come from
  // walking in.
  ASSERT_FALSE(TriggerReactionController::indoor());
  ASSERT_TRUE(WalkTo(Office(22, 0, 15), 20)) << "through the street door into the lobby";
  // CheckPlayerPosition is not called here, unlike in PlacePlayerAndCheck: going through the
  // street door has to set the check off.
  WaitForIndoorVerdict();
  EXPECT_TRUE(TriggerReactionController::indoor()) << "the door's detector and the probe agree";
  // The points lead to the foot of the stair, up it to the upper floor at 3.6, sideways off its
  // top and then across to the tablet room's door.
  ASSERT_TRUE(WalkPath(
      {Office(26.2f, 0, 18.5f), Office(26.2f, 3.6f, 27), Office(22, 3.6f, 27), Office(4, 3.6f, 12)},
      20))
      << "stuck at " << Feet().x + 36 << ", " << Feet().y << ", " << Feet().z - 36;
  EXPECT_NEAR(Feet().y, 3.6f, 0.15f) << "upstairs, before the tablet room's door";
}

}  // namespace
}  // namespace game
