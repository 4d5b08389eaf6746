// The state machine: its set-up, StateChanger, the per-frame step and the
// catch distances, pinning under the ID, the type marker, bad scene data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai_world_fixture.h"
#include "engine/core/game_object.h"
#include "engine/prefs/preferences.h"
#include "engine/render/mesh_renderer.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"

namespace game {
namespace {

TEST_F(ControllerTest, TheFieldsStartAtTheirDefaults) {
  // Built on the stack with no game object or world, so these are the values the members are
  // initialised with. Other tests lean on them: CatchDistanceBoundaries takes its 2.5 and 5 m
  // limits from catchUpDistance.
  AI_Controller c;
  EXPECT_EQ(c.aiState, AI_State::None);
  EXPECT_FLOAT_EQ(c.busyTime, 30);
  EXPECT_FLOAT_EQ(c.catchUpDistance, 2.5f);
  EXPECT_FLOAT_EQ(c.waitingInterval, 10);
  EXPECT_FLOAT_EQ(c.seekingInterval, 1);
  EXPECT_FLOAT_EQ(c.moveSpeedMultiplayerWalk, 0.4f);
  EXPECT_FLOAT_EQ(c.moveSpeedMultiplayerRun, 0.8f);
  EXPECT_FALSE(c.onTarget);
  EXPECT_FALSE(c.onePlace);
  EXPECT_TRUE(c.sendStartPursuitMassageControllers.empty());
  EXPECT_EQ(c.prevNoise.value, 0);
}

TEST_F(ControllerTest, BeforeTheFirstFrameACharacterWaitsAndSaysSo) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  EXPECT_EQ(guard->State(), AI_State::Wait);
  EXPECT_TRUE(log.Contains("Switch To Wait"));
  // The pending wait must already exist, since it is what later ends the wait in a walk.
  EXPECT_TRUE(guard->waitingLatencyCor);
}

// Which requests StateChanger refuses: a pinned character refuses all; a
// stunned one all but an unlocked one; an enemy asked to talk keeps its state.
TEST_F(ControllerTest, StateChangerRefusals) {
  struct Case {
    const char* what;
    bool pinned;
    AI_State from;
    AI_Type type;
    AI_State next;
    bool unlock;
    AI_State expected;
  };
  const std::vector<Case> cases = {
      {"pinned refuses a walk", true, AI_State::Wait, AI_Type::Enemy, AI_State::Walk, false,
       AI_State::Wait},
      {"pinned refuses even an unlock", true, AI_State::Wait, AI_Type::Enemy, AI_State::Run, true,
       AI_State::Wait},
      {"stunned refuses a wait", false, AI_State::Busy, AI_Type::Enemy, AI_State::Wait, false,
       AI_State::Busy},
      {"stunned refuses a pursuit", false, AI_State::Busy, AI_Type::Enemy, AI_State::Pursuit, false,
       AI_State::Busy},
      {"stunned takes the unlocked wait", false, AI_State::Busy, AI_Type::Enemy, AI_State::Wait,
       true, AI_State::Wait},
      {"an enemy does not talk", false, AI_State::Walk, AI_Type::Enemy, AI_State::Talk, false,
       AI_State::Walk},
      {"a neutral talks", false, AI_State::Walk, AI_Type::Neutral, AI_State::Talk, false,
       AI_State::Talk},
      {"a friend talks", false, AI_State::Wait, AI_Type::Friend, AI_State::Talk, false,
       AI_State::Talk},
      {"free takes a run", false, AI_State::Wait, AI_Type::Enemy, AI_State::Run, false,
       AI_State::Run},
  };
  int n = 0;
  for (const Case& k : cases) {
    AI_Controller* c = Character("C" + std::to_string(n++), {0, 0, 0}, k.type);
    // The starting state and the pin are written straight to the fields. Going through
    // StateChanger could itself be refused, and OnePlace(true) would also store a preference.
    c->aiState = k.from;
    c->onePlace = k.pinned;
    log.Clear();
    c->StateChanger(k.next, Vector3(), k.unlock);
    EXPECT_EQ(c->State(), k.expected) << k.what;
    // An enemy asked to talk is not counted as refused. In that case the pin is off and the state
    // is Walk, so refused is false and a "Switch To " line is expected, although the state ends as
    // Walk again.
    const bool refused = k.pinned || (k.from == AI_State::Busy && !k.unlock);
    EXPECT_EQ(log.Contains("Switch To "), !refused) << k.what;
    // Every case puts its character at the origin, so the finished one is switched off before the
    // next is made.
    c->gameObject().SetActive(false);
  }
}

TEST_F(ControllerTest, AnEnemyAskedToTalkKeepsItsDestination) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->StateChanger(AI_State::Walk, {6, 0, 2});
  // Read back from the agent and not taken as {6, 0, 2}, so a small shift of the target by the
  // navigation does not matter. If the talk fell back to the default target, the origin, the
  // distance would be about 6.3 m and the check would fail.
  const Vector3 before = guard->agent->destination();
  guard->StartTalk();
  EXPECT_EQ(guard->State(), AI_State::Walk);
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), before), 1e-3f);
}

TEST_F(ControllerTest, WaitWithATargetKeepsTheDestinationAndWithoutOneStands) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->StateChanger(AI_State::Walk, {8, 0, 0});
  // The target given with a Wait is not walked to; it only keeps the earlier destination. The
  // check for x above 7.5 tells the walk's 8 from the wait's 3 and from the guard's own 0.
  guard->StateChanger(AI_State::Wait, {3, 0, 3});
  EXPECT_GT(guard->agent->destination().x, 7.5f);
  guard->StateChanger(AI_State::Wait);
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), guard->transform().position()), 0.3f);
}

TEST_F(ControllerTest, TheStatusOfEveryEnemyChangeReachesTheSharedKnowledge) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  AI_Controller* passer = Character("Passer", {4, 0, 0}, AI_Type::Neutral);
  guard->StateChanger(AI_State::Pursuit);
  EXPECT_TRUE(data().OnPursuit());
  // The passer's Run must not lower the flag while the guard still pursues. The flag falls only
  // with the guard's own Wait below.
  passer->StateChanger(AI_State::Run, {5, 0, 5});
  EXPECT_TRUE(data().OnPursuit());
  guard->StateChanger(AI_State::Wait);
  EXPECT_FALSE(data().OnPursuit());
}

TEST_F(ControllerTest, DisablingGoesStraightToNoneWithoutAReport) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->StateChanger(AI_State::Pursuit);
  int changes = 0;
  // Subscribed after the switch to Pursuit, so only the disabling can be counted. The address of
  // the counter serves as the subscription's key.
  guard->e_StateChanged.Subscribe(&changes, [&changes] { ++changes; });
  log.Clear();
  guard->enabled(false);
  EXPECT_EQ(guard->State(), AI_State::None);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(log.Contains("Switch To"));
  // Its last report stands: it still counts as pursuing.
  EXPECT_TRUE(data().OnPursuit());
}

// The catch in the per-frame step: on the way, only closer than the catch
// distance; on arrival, anywhere under twice that.
TEST_F(ControllerTest, CatchDistanceBoundaries) {
  struct Case {
    bool arrived;
    float playerDistance;
    bool catches;
  };
  const std::vector<Case> cases = {
      {false, 2.5f, false}, {false, 2.49f, true}, {false, 1.0f, true}, {false, 3.0f, false},
      {true, 2.5f, true},   {true, 4.99f, true},  {true, 5.0f, false}, {true, 7.0f, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    // The pursuers stand 5 m apart along x, from -20 to 15, so each case has its own spot on the
    // floor.
    const Vector3 at{-20.0f + 5.0f * static_cast<float>(i), 0, -10};
    AI_Controller* guard = Character("Pursuer" + std::to_string(i), at);
    guard->StateChanger(AI_State::Pursuit);
    // The player is set off along x and the last sighting along z, so the distance to the player
    // and the arrival vary independently of each other.
    player->transform().position(at + Vector3(k.playerDistance, 0, 0));
    data().lastClosestPoint = at + Vector3(0, 0, 30);  // far: not followed
    guard->onTarget = true;
    // Arrival is measured against the last sighting and not against the player: a sighting at the
    // pursuer's own feet counts as arrived, one 12 m away as still on the way.
    guard->lastSightPosition = k.arrived ? at : at + Vector3(0, 0, 12);
    // The step is called by hand, with no frame run in between, so the pursuer has not moved and
    // the distances are those of the table.
    guard->MoveTo(false, false);
    EXPECT_EQ(guard->State() == AI_State::Catch, k.catches)
        << (k.arrived ? "arrived, " : "on the way, ") << k.playerDistance << " m";
    EXPECT_EQ(data().CathchUpInProcess(), k.catches);
    // Leave the next case a world without a catch.
    guard->gameObject().SetActive(false);
    data().CathchUpInProcess(false);
  }
}

TEST_F(ControllerTest, ASecondPursuerDoesNotCatchWhileACatchIsInProgress) {
  AI_Controller* first = Character("First", {0, 0, 0});
  AI_Controller* second = Character("Second", {0, 0, 4});
  first->StateChanger(AI_State::Pursuit);
  second->StateChanger(AI_State::Pursuit);
  // The player is at the same distance from both, the root of 1 + 4 or about 2.24 m, which is
  // under the 2.5 m catch distance. Only the catch already in progress can hold the second one
  // back.
  player->transform().position({1, 0, 2});
  first->onTarget = second->onTarget = true;
  first->lastSightPosition = second->lastSightPosition = {1, 0, 2};
  first->MoveTo(false, false);
  ASSERT_EQ(first->State(), AI_State::Catch);
  ASSERT_TRUE(data().CathchUpInProcess());
  // Detecting the player during someone else's catch clears onTarget, which was set by hand above.
  // The pursuer stays in Pursuit but no longer has a target to catch.
  second->PlayerDetected();
  EXPECT_FALSE(second->onTarget);
  second->MoveTo(false, false);
  EXPECT_EQ(second->State(), AI_State::Pursuit);
}

TEST_F(ControllerTest, ArrivingInWalkOrRunWaitsAndAWaitEndsInAWalk) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  for (AI_State s : {AI_State::Walk, AI_State::Run}) {
    guard->StateChanger(s, {0.05f, 0, 0});  // as good as here: arrived at once
    guard->MoveTo(false, false);
    EXPECT_EQ(guard->State(), AI_State::Wait);
  }
  // The loop left the guard in Wait, the state whose end leads to a walk. The four states tried
  // next have to pass through NextStateGenerator unchanged.
  guard->NextStateGenerator();
  EXPECT_EQ(guard->State(), AI_State::Walk);
  for (AI_State s : {AI_State::Pursuit, AI_State::Busy, AI_State::Seek, AI_State::Catch}) {
    // Written to the field because StateChanger would refuse to leave Busy without an unlock, and
    // the cases after it would then never be reached.
    guard->aiState = s;
    guard->NextStateGenerator();
    EXPECT_EQ(guard->State(), s);
  }
}

TEST_F(ControllerTest, TheWaitLastsThreeQuartersToFiveQuartersOfItsInterval) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->waitingInterval = 4;
  // The interval is set first because this call starts the wait that uses it. The wait begun at
  // creation had the default of 10 s.
  guard->StateChanger(AI_State::Wait);
  log.Clear();
  // With an interval of 4 the wait lasts 3 to 5 s. 2.9 s is just short of the earliest end, and
  // 2.9 + 2.2 = 5.1 s just past the latest. The next wait cannot end before 6 s, so exactly one
  // walk is logged.
  StepSeconds(2.9);
  EXPECT_FALSE(log.Contains("Switch To Walk"));
  StepSeconds(2.2);
  // With no patrol the walk is to where it stands, and ends at once in a new wait.
  EXPECT_EQ(log.Count("Switch To Walk"), 1);
}

TEST_F(ControllerTest, APinnedCharacterIsKeptUnderItsIDAndReadBackAtCreation) {
  AI_Controller* guard = Character("Guard", {0, 0, 0}, AI_Type::Enemy, "Pinned.Guard");
  // The fallback of -1 tells a missing key from a stored 0, so this shows that creation itself
  // writes the unpinned value.
  EXPECT_EQ(engine::Preferences::GetInt("Pinned.Guard", -1), 0);
  guard->OnePlace(true);
  EXPECT_EQ(engine::Preferences::GetInt("Pinned.Guard", -1), 1);
  EXPECT_EQ(guard->State(), AI_State::Wait);
  guard->StateChanger(AI_State::Run, {5, 0, 5});
  EXPECT_EQ(guard->State(), AI_State::Wait);
  // The first guard has to be gone before the second is made, or the second would find its ID
  // already taken and would not store its progress.
  engine::DestroyImmediate(&guard->gameObject());
  AI_Controller* again = Character("Guard", {0, 0, 0}, AI_Type::Enemy, "Pinned.Guard");
  EXPECT_TRUE(again->OnePlace());
  EXPECT_EQ(again->State(), AI_State::None);  // pinned before its first wait
  again->OnePlace(false);
  EXPECT_EQ(engine::Preferences::GetInt("Pinned.Guard", -1), 0);
}

TEST_F(ControllerTest, AStoredValueOtherThanZeroOrOneLeavesTheEditorsChoice) {
  // Stored before the character exists, since the value is read at creation. Unlike a missing key,
  // which is filled with 0, a value that is neither 0 nor 1 is left as it is.
  engine::Preferences::SetInt("Odd.Guard", 7);
  AI_Controller* guard = Character("Guard", {0, 0, 0}, AI_Type::Enemy, "Odd.Guard");
  EXPECT_FALSE(guard->OnePlace());
  EXPECT_EQ(engine::Preferences::GetInt("Odd.Guard", -1), 7);
}

TEST_F(ControllerTest, AnEmptyOrSharedIDIsSaidOnceAndItsProgressIsNotStored) {
  // The first holder keeps the ID. The later one is named in the message, and its pin is kept out
  // of the preferences.
  Character("First", {0, 0, 0}, AI_Type::Enemy, "Shared.ID");
  AI_Controller* second = Character("Second", {3, 0, 0}, AI_Type::Enemy, "Shared.ID");
  EXPECT_EQ(log.Count("'Second' has the ID 'Shared.ID' of 'First'"), 1);
  EXPECT_FALSE(second->StoresProgress());
  second->OnePlace(true);
  EXPECT_EQ(engine::Preferences::GetInt("Shared.ID", -1), 0);  // the first one's value stands

  GameObject* go = Make("Nameless");
  // Kept inactive while the components are added, so that the controller's set-up runs at
  // SetActive(true) with the agent already there and the ID still unset.
  go->SetActive(false);
  go->AddComponent<engine::NavMeshAgent>();
  auto* nameless = go->AddComponent<AI_Controller>();
  go->SetActive(true);
  EXPECT_EQ(log.Count("'Nameless' has no ID"), 1);
  EXPECT_FALSE(nameless->StoresProgress());
  nameless->OnePlace(true);
  EXPECT_FALSE(engine::Preferences::HasKey(""));
}

TEST_F(ControllerTest, TheTypeColoursItsMarker) {
  GameObject* go = Make("Guard");
  go->SetActive(false);
  go->AddComponent<engine::NavMeshAgent>();
  auto* c = go->AddComponent<AI_Controller>();
  c->ID = "Marker.Guard";
  // The marker and its renderer are in place under the character before it is activated.
  GameObject* marker = Make("ArrowMarker3D", go);
  auto* renderer = marker->AddComponent<engine::MeshRenderer>();
  go->SetActive(true);
  Step();
  struct Case {
    AI_Type type;
    engine::Color colour;
  };
  for (const Case& k : {Case{AI_Type::Neutral, {1, 0.92156863f, 0.015686275f, 1}},
                        Case{AI_Type::Friend, {0, 1, 0, 1}}, Case{AI_Type::Enemy, {1, 0, 0, 1}}}) {
    c->AI_Type_Change(k.type);
    // The same name sets the type when given an argument and returns it when given none.
    EXPECT_EQ(c->AI_Type_Change(), k.type);
    EXPECT_EQ(renderer->material().color, k.colour);
  }
}

TEST_F(ControllerTest, APatrolPathWithNoPointsIsSaidAndTheCharacterStaysPut) {
  GameObject* patrol = Make("EmptyPatrol");
  GameObject* go = Make("Lonely");
  go->SetActive(false);
  go->transform().position({2, 0, 2});
  go->AddComponent<engine::NavMeshAgent>();
  go->AddComponent<engine::CharacterMotor>();
  auto* c = go->AddComponent<AI_Controller>();
  c->ID = "Lonely.id";
  // Set while the object is inactive, so the set-up finds a path object that has no children.
  c->pathPointsParent = &patrol->transform();
  go->SetActive(true);
  Step();
  EXPECT_EQ(log.Count("'Lonely': its patrol path 'EmptyPatrol' has no points"), 1);
  // With no target and no patrol point the walk has nowhere to lead, so after a second the
  // character must still be where it was placed.
  c->StateChanger(AI_State::Walk);
  StepSeconds(1);
  EXPECT_LT(Vector3::Distance(go->transform().position(), {2, 0, 2}), 0.05f);
}

TEST_F(ControllerTest, AnOffMeshPointAndAnOffMeshCharacterAreSaid) {
  GameObject* patrol = Make("Patrol");
  Make("OnFloor", patrol)->transform().position({5, 0, 5});
  // Directly above the good point, so only the height of 40 m separates the two. The check on
  // 'OnFloor' below makes sure that just the bad point is reported.
  Make("InTheSky", patrol)->transform().position({5, 40, 5});
  GameObject* go = Make("Stray");
  go->SetActive(false);
  go->transform().position({200, 0, 200});
  go->AddComponent<engine::NavMeshAgent>();
  go->AddComponent<engine::CharacterMotor>();
  auto* c = go->AddComponent<AI_Controller>();
  c->ID = "Stray.id";
  c->pathPointsParent = &patrol->transform();
  go->SetActive(true);
  Step();
  EXPECT_EQ(log.Count("'Stray': its patrol point 'InTheSky' is off the navigation mesh"), 1);
  EXPECT_EQ(log.Count("'Stray': it stands off the navigation mesh"), 1);
  EXPECT_FALSE(log.Contains("'OnFloor' is off"));
  // Taken after the first step, so the test asks only that the stray does not move from then on,
  // wherever that step left it.
  const Vector3 at = go->transform().position();
  StepSeconds(2);
  EXPECT_LT(Vector3::Distance(go->transform().position(), at), 0.05f);
}

}  // namespace
}  // namespace game
