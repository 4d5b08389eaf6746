// Sliding doors: who opens them, who is kept out, the lock kept in the
// preference store with the navigation obstacles following it, and the
// bookkeeping of who stands in the volume.
#include "door_fixture.h"
#include "engine/core/time.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"

namespace game {
namespace {

// Plays out door scenarios by handing entries and exits straight to an AutomaticDoorSystem and
// stepping the world until the leaf has moved. The usual order is to build the door and visitors,
// step once so that the door starts and settles its lock, then send the entries. Results are read
// from the leaf's position, the obstacle, the stored preference and the door's own list of who is
// inside. Doors that share an ID share a stored lock, so tests that build several in a loop number
// their IDs.
TEST_F(DoorWorld, AGuardOpensADoorLockedForThePlayerAndThePlayerFollowsThrough) {
  AutomaticDoorSystem* door = MakeDoor("hall", true);
  engine::Collider& guard = MakeVisitor("Guard", "Enemy");
  engine::Collider& player = MakePlayer();
  Step();
  door->OnTriggerEnter(guard);
  // The leaf travels 2 units at 2 units a second, so it needs 60 steps; 90 leave a margin.
  Step(90);
  EXPECT_TRUE(IsOpen(*door)) << "locked doors still open for characters";
  // The player has to enter before the guard leaves: with the order reversed the volume would be
  // empty for a moment and the door would start to close.
  door->OnTriggerEnter(player);
  door->OnTriggerExit(guard);  // the guard walks on, the player is in the doorway
  Step(90);
  EXPECT_TRUE(IsOpen(*door)) << "the door stays open while the player is inside";
  door->OnTriggerExit(player);
  Step(90);
  EXPECT_TRUE(IsShut(*door));
  EXPECT_TRUE(door->charsObjsInTrigger.empty());
}

TEST_F(DoorWorld, WhoOpensALockedDoor) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> visitors;  // name, tag
    // Puts the first visitor on the door's list of excluded enemies before anyone enters.
    bool excludeFirst;
    bool opens;
  };
  const Case cases[] = {
      {"an enemy", {{"Guard", "Enemy"}}, false, true},
      {"the boss", {{"Boss", "Boss"}}, false, true},
      {"a drone", {{"Drone", "Drone"}}, false, true},
      {"Tobrin by name", {{"Tobrin", "Untagged"}}, false, true},
      {"an untagged passer-by", {{"Cat", "Untagged"}}, false, false},
      {"an excluded enemy", {{"Guard", "Enemy"}}, true, false},
      {"an excluded enemy beside another", {{"Guard", "Enemy"}, {"Robot", "Enemy"}}, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh ID per case keeps the lock stored by one door from reaching the next.
    AutomaticDoorSystem* door = MakeDoor("door" + std::to_string(n++), true);
    std::vector<engine::Collider*> colliders;
    for (auto [name, tag] : c.visitors) colliders.push_back(&MakeVisitor(name, tag));
    if (c.excludeFirst) door->closedForThisEnemys.emplace_back(&colliders[0]->gameObject());
    Step();
    // In the last case the excluded guard enters first, so this also shows that his presence does
    // not hold the door shut for the robot.
    for (engine::Collider* col : colliders) door->OnTriggerEnter(*col);
    Step(90);
    EXPECT_EQ(IsOpen(*door), c.opens);
    // Not open is too weak for a refused visitor: a leaf stuck at -1 is neither open (-1.99 or
    // less) nor shut (-0.01 or more).
    EXPECT_TRUE(c.opens || IsShut(*door));
  }
}

TEST_F(DoorWorld, AnExcludedEnemyStaysOutWhileOtherExcludedOnesStandThere) {
  AutomaticDoorSystem* door = MakeDoor("hall", true);
  engine::Collider& a = MakeVisitor("GuardA", "Enemy");
  engine::Collider& b = MakeVisitor("GuardB", "Enemy");
  door->closedForThisEnemys = {&a.gameObject(), &b.gameObject()};
  Step();
  door->OnTriggerEnter(a);
  door->OnTriggerEnter(b);
  Step(90);
  EXPECT_TRUE(IsShut(*door));
  door->ClosedForPlayer(false);  // once unlocked, everybody passes
  // Nobody enters anew, so the door is asked to look again at the two guards already listed.
  door->CheckCharsInTrigger();
  Step(90);
  EXPECT_TRUE(IsOpen(*door));
}

TEST_F(DoorWorld, UnlockingWhileThePlayerStandsInTheVolumeOpensAtOnce) {
  AutomaticDoorSystem* door = MakeDoor("hall", true);
  engine::Collider& player = MakePlayer();
  Step();
  EXPECT_TRUE(ObstacleOn(*door)) << "a locked door keeps its obstacles on";
  door->OnTriggerEnter(player);
  Step(90);
  EXPECT_TRUE(IsShut(*door));
  door->ClosedForPlayer(false);
  EXPECT_TRUE(door->openProcess) << "the opening starts in the same frame";
  Step(90);
  EXPECT_TRUE(IsOpen(*door));
  EXPECT_FALSE(ObstacleOn(*door));
  // The fallback of -1 tells a stored 0 from nothing stored at all.
  EXPECT_EQ(engine::Preferences::GetInt("hall", -1), 0);
  // Locking again takes effect within the call: obstacle and preference are checked without a step
  // between.
  door->ClosedForPlayer(true);
  EXPECT_TRUE(ObstacleOn(*door));
  EXPECT_EQ(engine::Preferences::GetInt("hall", -1), 1);
}

TEST_F(DoorWorld, TheStoredLockWinsOverTheAuthoredOneAtStart) {
  struct Case {
    const char* what;
    int stored;  // -1: nothing stored
    bool authored;
    bool locked;
  };
  const Case cases[] = {
      {"unlocked before the restart", 0, true, false},
      {"locked before the restart", 1, false, true},
      {"first run keeps the authored lock", -1, true, true},
      {"first run, authored open", -1, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string id = "stored" + std::to_string(n++);
    // The preference must be there before the step below, in which the door starts and reads it.
    if (c.stored >= 0) engine::Preferences::SetInt(id, c.stored);
    AutomaticDoorSystem* door = MakeDoor(id, c.authored);
    Step();
    EXPECT_EQ(door->ClosedForPlayer(), c.locked);
    EXPECT_EQ(ObstacleOn(*door), c.locked);
    // The lock in force is written back even on a first run: with nothing stored and an authored
    // lock, the preference goes from missing to 1.
    EXPECT_EQ(engine::Preferences::GetInt(id, -1), c.locked ? 1 : 0);
  }
}

TEST_F(DoorWorld, ThePlayerAtALockedDoorIsToldAtMostOncePerIntervalAndIndoorsGetsTheQuest) {
  std::vector<std::string> quests;
  DoorHooks::Get().startQuest = [&](const std::string& q) { quests.push_back(q); };
  AutomaticDoorSystem* door = MakeDoor("hall", true);
  engine::Collider& player = MakePlayer();
  Step();
  TriggerReactionController::playerIndoor = false;
  door->OnTriggerEnter(player);
  // The time of the last hint stands in for the hint itself: if it has not moved, nothing new was
  // shown.
  float first = door->closedLastTime;
  EXPECT_GT(first, 0) << "the first hint always shows";
  EXPECT_TRUE(quests.empty()) << "outdoors no quest starts";
  door->OnTriggerExit(player);
  TriggerReactionController::playerIndoor = true;
  StepSeconds(30);
  door->OnTriggerEnter(player);
  EXPECT_EQ(door->closedLastTime, first) << "within the interval no second hint";
  EXPECT_EQ(quests, std::vector<std::string>{"FindKeyCards"});
  door->OnTriggerExit(player);
  // With the 30 seconds above this makes 61 since the first hint. The refused entry in between
  // must not have restarted the interval.
  StepSeconds(31);
  door->OnTriggerEnter(player);
  EXPECT_GT(door->closedLastTime, first);
  EXPECT_EQ(quests.size(), 2u) << "the quest is asked for on every entry indoors";
  // The flag is static and would otherwise carry over into later tests.
  TriggerReactionController::playerIndoor = false;
}

TEST_F(DoorWorld, OneEntryPerColliderAndACatchDropsOneEntryOfThePlayer) {
  AutomaticDoorSystem* door = MakeDoor("hall", false);
  engine::Collider& player = MakePlayer();
  // A second collider on the same object gives the player two entries in the list, so dropping one
  // can be told from dropping both.
  engine::Collider& second = *player.gameObject().AddComponent<engine::BoxCollider>();
  Step();
  door->OnTriggerEnter(player);
  door->OnTriggerEnter(second);
  EXPECT_EQ(door->charsObjsInTrigger.size(), 2u);
  AIDataAboutPlayer::e_CatchUpFinished.Raise();
  EXPECT_EQ(door->charsObjsInTrigger.size(), 1u);
  door->enabled(false);  // a disabled door no longer listens
  // A door that still listened would drop the remaining entry and leave 0.
  AIDataAboutPlayer::e_CatchUpFinished.Raise();
  EXPECT_EQ(door->charsObjsInTrigger.size(), 1u);
}

TEST_F(DoorWorld, ANewMoveReversesFromWhereTheLeafIs) {
  AutomaticDoorSystem* door = MakeDoor("hall", false);
  engine::Collider& guard = MakeVisitor("Guard", "Enemy");
  Step();
  door->OnTriggerEnter(guard);
  Step(30);  // half a second at 2 units a second: one unit open
  float midway = LeafX(*door);
  // One step moves the leaf about 0.033 units, so the tolerance forgives a single step more or
  // less.
  EXPECT_NEAR(midway, -1, 0.05f);
  door->OnTriggerExit(guard);
  EXPECT_TRUE(door->closeProcess);
  EXPECT_FALSE(door->openProcess);
  Step();
  EXPECT_GT(LeafX(*door), midway) << "it turns back at once, from where it was";
  // The way back is one unit, about 30 steps, so 60 are ample.
  Step(60);
  EXPECT_TRUE(IsShut(*door));
  EXPECT_FALSE(door->closeProcess);
}

TEST_F(DoorWorld, FaultsAreReportedAndNeverOpenADoor) {
  AutomaticDoorSystem* leafless = MakeDoor("noleaf", true, false);
  AutomaticDoorSystem* first = MakeDoor("twin", true);
  // Authored unlocked, unlike its twin, so that a write by this door would show as 0 in the shared
  // preference.
  AutomaticDoorSystem* second = MakeDoor("twin", false);
  engine::Collider& guard = MakeVisitor("Guard", "Enemy");
  Step();
  EXPECT_EQ(log.Count("!!!Door Transform Not Attached!!!"), 1);
  EXPECT_EQ(log.Count("the ID 'twin' is already used"), 1);
  EXPECT_EQ(engine::Preferences::GetInt("twin", -1), 1) << "the second door wrote nothing";
  EXPECT_FALSE(second->ClosedForPlayer());
  // The guard may open a locked door, so this sends the leafless one into its opening path with
  // nothing to move.
  leafless->OnTriggerEnter(guard);
  Step(10);
  EXPECT_TRUE(first->ClosedForPlayer());
}

TEST_F(DoorWorld, ADoubleDoorMovesBothLeavesUntilTheFirstArrives) {
  AutomaticDoorSystem* door = MakeDoor("double", false);
  // The second leaf must exist, with its tag, before the step below: the door finds its leaves
  // itself when it starts.
  engine::GameObject* right = Make("RightLeaf", &door->gameObject());
  right->tag("Door");
  door->dualDoors = true;
  // The opposite sign to the fixture's -2 parts the leaves. Both travel 2 units, so they arrive
  // together.
  door->openLocalPositionSecDoor = engine::Vector3(2, 0, 0);
  engine::Collider& guard = MakeVisitor("Guard", "Enemy");
  Step();
  ASSERT_EQ(door->secondDoorTransform.get(), &right->transform());
  door->OnTriggerEnter(guard);
  Step(90);
  EXPECT_TRUE(IsOpen(*door));
  EXPECT_NEAR(right->transform().localPosition().x, 2, 0.02f);
}

}  // namespace
}  // namespace game
