// Hinged doors built in code: the swing at its speed, a reversal from where the
// leaf is, the advert request only from fully closed and outside a pursuit or a
// catch, the lock kept in the preference store, and the handle's choice of door.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/preferences.h"
#include "game/ai/ai_data_about_player.h"
#include "game/interactives/door_hooks.h"
#include "game/interactives/manual_door.h"
#include "game/interactives/manual_door_controller.h"
#include "game/story/storyline.h"
#include "support/restore.h"
#include "support/world_fixture.h"

namespace game {
namespace {

using engine::Quaternion;

class ManualDoorTest : public testing_support::WorldTest {
 protected:
  testing_support::Restore<DoorHooks> doorHooks{DoorHooks::Get()};
  ManualDoorTest() {
    DoorHooks::Get().showInterstitial = [this] { ++adverts; };
  }
  ~ManualDoorTest() override { AIDataAboutPlayer::pursuit = false; }
  // A door whose own object is the leaf, swinging 90 degrees at 45 per second.
  ManualDoor* MakeDoor(const std::string& id, bool locked = false) {
    engine::GameObject* leaf = Make(id);
    leaf->tag("InteractiveObject");
    ManualDoor* door = leaf->AddComponent<ManualDoor>();
    door->ID = id;
    door->openSpeed = 45;
    door->closedForPlayer = locked;
    door->openRotation = Quaternion::Euler(0, 90, 0);
    return door;
  }
  static float Angle(ManualDoor* door) {
    return Quaternion::Angle(Quaternion::identity(), door->transform().localRotation());
  }
  int adverts = 0;
};

TEST_F(ManualDoorTest, OpensAtItsSpeedAndClosesAgain) {
  ManualDoor* door = MakeDoor("Door");
  Step();
  door->OpenCloseDoorStart();
  EXPECT_TRUE(door->openProcess);
  EXPECT_FALSE(door->closed);
  StepSeconds(1);
  EXPECT_NEAR(Angle(door), 45, 1.5);
  StepSeconds(1.2);
  EXPECT_FALSE(door->openProcess);
  EXPECT_TRUE(ManualDoor::SameRotation(door->transform().localRotation(), door->openRotation));
  EXPECT_FALSE(door->closed);  // open and at rest

  door->OpenCloseDoorStart();
  EXPECT_TRUE(door->closeProcess);
  StepSeconds(2.2);
  EXPECT_TRUE(door->closed);
  EXPECT_FALSE(door->closeProcess);
  EXPECT_EQ(adverts, 1);  // only the opening from fully closed asked
}

TEST_F(ManualDoorTest, AUseMidwayReversesFromTheCurrentAngle) {
  ManualDoor* door = MakeDoor("Door");
  Step();
  door->OpenCloseDoorStart();
  StepSeconds(1);  // about half open
  float half = Angle(door);
  ASSERT_GT(half, 30);
  door->OpenCloseDoorStart();  // closing from here, not from fully open
  EXPECT_FALSE(door->openProcess);
  EXPECT_TRUE(door->closeProcess);
  Step();
  EXPECT_LT(Angle(door), half);
  StepSeconds(0.5);
  door->OpenCloseDoorStart();  // and back towards open, with no second advert
  EXPECT_TRUE(door->openProcess);
  EXPECT_FALSE(door->closeProcess);
  StepSeconds(2.5);
  EXPECT_TRUE(ManualDoor::SameRotation(door->transform().localRotation(), door->openRotation));
  EXPECT_EQ(adverts, 1);
}

TEST_F(ManualDoorTest, TheAdvertIsAskedOnlyOutsideAPursuitOrACatch) {
  struct Case {
    bool pursuit, catchUp;
    int adverts;
  } cases[] = {{false, false, 1}, {true, false, 0}, {false, true, 0}, {true, true, 0}};
  AIDataAboutPlayer* data = Make("AIData")->AddComponent<AIDataAboutPlayer>();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pursuit " << c.pursuit << " catch " << c.catchUp);
    ManualDoor* door = MakeDoor("Door" + std::to_string(n++));
    Step();
    AIDataAboutPlayer::pursuit = c.pursuit;
    data->catchUpInProcess = c.catchUp;
    adverts = 0;
    door->OpenCloseDoorStart();
    EXPECT_EQ(adverts, c.adverts);
    EXPECT_TRUE(door->openProcess);  // the door opens either way
  }
}

TEST_F(ManualDoorTest, TheLockIsKeptUnderTheDoorsID) {
  // First run: the authored lock is stored; later runs read the store.
  ManualDoor* first = MakeDoor("Cellar", true);
  Step();
  EXPECT_EQ(engine::Preferences::GetInt("Cellar", -1), 1);
  first->ClosedForPlayer(false);
  EXPECT_EQ(engine::Preferences::GetInt("Cellar", -1), 0);
  engine::DestroyImmediate(&first->gameObject());  // the game closed
  ManualDoor* again = MakeDoor("Cellar", true);
  Step();
  EXPECT_FALSE(again->ClosedForPlayer());
  // A second live door with the same ID (a prefab placed twice without IDs of its
  // own) is reported, keeps its authored lock and never writes the other's key.
  ManualDoor* twin = MakeDoor("Cellar", true);
  twin->gameObject().name("CellarTwin");
  Step();
  EXPECT_EQ(log.Count("'CellarTwin': the ID 'Cellar' is already used by 'Cellar'"), 1);
  EXPECT_TRUE(twin->ClosedForPlayer());
  twin->ClosedForPlayer(true);
  EXPECT_EQ(engine::Preferences::GetInt("Cellar", -1), 0);
  EXPECT_FALSE(again->ClosedForPlayer());
}

TEST_F(ManualDoorTest, AHandleWhoseIDIsTakenKeepsItsCodeForThisRunOnly) {
  const auto makeHandle = [this](const std::string& name) {
    engine::GameObject* go = Make(name);
    go->SetActive(false);  // the ID in place when the handle wakes, as scene data has it
    auto* h = go->AddComponent<ManualDoorController>();
    h->ID = "Vault";
    h->codeLength = 6;
    go->SetActive(true);
    return h;
  };
  engine::Preferences::SetString("Vault", "012210");
  ManualDoorController* owner = makeHandle("VaultHandle");
  ManualDoorController* twin = makeHandle("VaultTwin");
  EXPECT_EQ(owner->generatedCode, "012210");
  EXPECT_EQ(log.Count("'VaultTwin': the ID 'Vault' is already used by 'VaultHandle'"), 1);
  EXPECT_EQ(twin->generatedCode.size(), 6u) << "a code of its own";
  EXPECT_EQ(twin->generatedCode.find_first_not_of("012"), std::string::npos);
  EXPECT_EQ(engine::Preferences::GetString("Vault"), "012210") << "the owner's code is kept";
}

TEST_F(ManualDoorTest, ADoorWithoutALeafIsReportedAndNeverMoves) {
  ManualDoor* door = Make("Bare")->AddComponent<ManualDoor>();
  door->ID = "Bare";
  Step();
  EXPECT_TRUE(log.Contains("!!!Door Transform Not Attached!!!"));
  door->OpenCloseDoorStart();
  StepSeconds(1);
  EXPECT_TRUE(door->closed);
  EXPECT_FALSE(door->openProcess);
}

TEST_F(ManualDoorTest, AHandleMovesItsOwnDoorOrAllOfThem) {
  struct Case {
    bool single;
    bool onFirst;  // the handle hangs on the first door (else on neither)
    bool firstMoves, secondMoves;
  } cases[] = {
      {true, true, true, false},
      {true, false, false, false},  // a single-door handle on a door it does not control
      {false, false, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "single " << c.single << " onFirst " << c.onFirst);
    ManualDoor* a = MakeDoor("A" + std::to_string(n));
    ManualDoor* b = MakeDoor("B" + std::to_string(n++));
    engine::GameObject* handle = Make("Handle", c.onFirst ? &a->gameObject() : nullptr);
    ManualDoorController* ctrl = handle->AddComponent<ManualDoorController>();
    ctrl->ID = "Handle" + std::to_string(n);
    ctrl->singleDoorControl = c.single;
    ctrl->doorsForControl = {a, b};
    Step();
    ctrl->Use();
    EXPECT_EQ(a->openProcess, c.firstMoves);
    EXPECT_EQ(b->openProcess, c.secondMoves);
  }
  // A handle with no doors does nothing.
  ManualDoorController* empty = Make("Empty")->AddComponent<ManualDoorController>();
  empty->ID = "Empty";
  Step();
  empty->Use();
}

TEST_F(ManualDoorTest, UnlockingLeavesTheDoorsClosedAndFinishesItsQuests) {
  Storyline* story = Make("Storyline")->AddComponent<Storyline>();
  for (const char* name : {"OpenVault", "FindTheWay", "Elsewhere"}) {
    Quest q;
    q.questName = name;
    story->questList.push_back(q);
  }
  // Under way already (their start, with its message, belongs to the storyline).
  for (Quest& q : story->questList) story->activeQuests.push_back(&q);
  Step();
  ManualDoor* door = MakeDoor("Vault", true);
  ManualDoorController* ctrl =
      Make("Handle", &door->gameObject())->AddComponent<ManualDoorController>();
  ctrl->ID = "VaultHandle";
  ctrl->doorsForControl = {door};
  ctrl->questsNameForFinish = {"OpenVault", "", "FindTheWay"};
  Step();
  ctrl->Use();  // locked and no panel in the scene: nothing moves
  EXPECT_TRUE(door->closed);
  EXPECT_FALSE(door->openProcess);
  ctrl->UnlockDoors();
  EXPECT_FALSE(door->ClosedForPlayer());
  EXPECT_EQ(engine::Preferences::GetInt("Vault", -1), 0);
  EXPECT_TRUE(door->closed);
  EXPECT_FALSE(door->openProcess);
  EXPECT_EQ(story->completedQuestsNames, (std::vector<std::string>{"OpenVault", "FindTheWay"}));
  EXPECT_TRUE(story->IsInActiveQuests("Elsewhere"));
  ctrl->Use();
  EXPECT_TRUE(door->openProcess);
}

TEST_F(ManualDoorTest, TheColourCodeIsMadeOnceFromTheDigitsZeroToTwo) {
  ManualDoorController* ctrl = Make("Handle")->AddComponent<ManualDoorController>();
  ctrl->ID = "CodeHandle";
  ctrl->codeLength = 200;
  std::string code = ctrl->GenerateCode();
  ASSERT_EQ(code.size(), 200u);
  for (char d : {'0', '1', '2'}) EXPECT_NE(code.find(d), std::string::npos) << d;
  EXPECT_EQ(code.find_first_not_of("012"), std::string::npos);
  // Tablets and monitors read a handle's code as any code generator's.
  ctrl->isRGBCode = true;
  const ICodeGenerator& generator = *ctrl;
  EXPECT_EQ(generator.GetGeneratedCode(), ctrl->generatedCode);
  EXPECT_TRUE(generator.IsRGBCode());
  // A stored code with a digit the panel cannot enter is reported, and kept.
  engine::Preferences::SetString("BadHandle", "0130");
  // The ID must be in place when the handle wakes, as scene data has it.
  engine::GameObject* go = Make("Bad2");
  go->SetActive(false);
  ManualDoorController* bad2 = go->AddComponent<ManualDoorController>();
  bad2->ID = "BadHandle";
  go->SetActive(true);
  EXPECT_EQ(bad2->generatedCode, "0130");
  EXPECT_TRUE(log.Contains("\"Bad2\": colour code \"0130\" has a digit other than 0 to 2"));
}

}  // namespace
}  // namespace game
