// Sight's side of the state machine: the one-second glance, the pursuit with
// its alerts, losing the player, and the end of a pursuit outdoors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai_world_fixture.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"

namespace game {
namespace {

class PursuitTest : public ControllerTest {
 protected:
  // Sightings start a glance only indoors, so the tests begin there. The field is written directly
  // because a verdict through indoor() would make the characters react.
  PursuitTest() { TriggerReactionController::playerIndoor = true; }
  // What vision does every frame while the player is in sight.
  void Sees(AI_Controller* c, Vector3 where) {
    // The position goes in first because PlayerDetected works from lastSightPosition; the other
    // way round it would use the previous sighting.
    c->lastSightPosition = where;
    c->PlayerDetected();
  }
};

// The glance is one second of Seek on the spot. After 50 frames, about 0.83 s, the guard still
// glances; after 65, about 1.08 s, it pursues and the listed characters have been told.
TEST_F(PursuitTest, ASightingIndoorsGlancesForASecondThenPursuesAndAlertsTheListed) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  AI_Controller* mate = Character("Mate", {6, 0, 0});
  AI_Controller* chasing = Character("Chasing", {-6, 0, 0});
  guard->sendStartPursuitMassageControllers = {mate, chasing};
  // One listed character already pursues, so the alert meets both cases: the mate runs to the
  // sighting, this one keeps its state.
  chasing->StateChanger(AI_State::Pursuit);
  const Vector3 seen{0, 0, 12};
  Sees(guard, seen);
  EXPECT_EQ(guard->State(), AI_State::Seek);
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), {0, 0, 0}), 0.3f);  // stands
  for (int frame = 0; frame < 50; ++frame) {  // the player stays in sight
    // The sighting is repeated each frame, as vision does. It must not restart the second, or the
    // guard would still be in Seek after 65 frames.
    Sees(guard, seen);
    Step();
  }
  EXPECT_EQ(guard->State(), AI_State::Seek);
  for (int frame = 0; frame < 15; ++frame) {
    Sees(guard, seen);
    Step();
  }
  EXPECT_EQ(guard->State(), AI_State::Pursuit);
  EXPECT_EQ(mate->State(), AI_State::Run);
  EXPECT_LT(Vector3::Distance(mate->agent->destination(), seen), 0.3f);
  EXPECT_EQ(chasing->State(), AI_State::Pursuit);  // already pursuing: left alone
}

// The same second passes, but with the player lost at its end the guard gets Run to the last
// sighting instead of Pursuit. The mate is alerted either way.
TEST_F(PursuitTest, APlayerGoneFromSightWithinTheGlanceSendsTheGuardRunningToTheSighting) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  AI_Controller* mate = Character("Mate", {6, 0, 0});
  guard->sendStartPursuitMassageControllers = {mate};
  const Vector3 seen{3, 0, 10};
  Sees(guard, seen);
  guard->PlayerLost();
  StepSeconds(1.1);
  EXPECT_EQ(guard->State(), AI_State::Run);
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), seen), 0.3f);
  EXPECT_EQ(mate->State(), AI_State::Run);
}

// Who glances at a sighting: only a free enemy, indoors, not already busy with the player.
TEST_F(PursuitTest, SightingsThatStartNoGlance) {
  struct Case {
    const char* what;
    AI_Type type;
    AI_State state;
    bool indoor, pinned, braking, catching;
  };
  const std::vector<Case> cases = {
      {"outdoors", AI_Type::Enemy, AI_State::Wait, false, false, false, false},
      {"neutral", AI_Type::Neutral, AI_State::Walk, true, false, false, false},
      {"friend", AI_Type::Friend, AI_State::Walk, true, false, false, false},
      {"pursuing", AI_Type::Enemy, AI_State::Pursuit, true, false, false, false},
      {"stunned", AI_Type::Enemy, AI_State::Busy, true, false, false, false},
      {"catching", AI_Type::Enemy, AI_State::Catch, true, false, false, false},
      {"pinned", AI_Type::Enemy, AI_State::Wait, true, true, false, false},
      {"braking", AI_Type::Enemy, AI_State::Walk, true, false, true, false},
      {"a catch elsewhere", AI_Type::Enemy, AI_State::Walk, true, false, false, true},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    AI_Controller* c = Character("Watcher" + std::to_string(i), {-24.0f + 5 * i, 0, 0}, k.type);
    // Set directly, so that each state is there without the effects of entering it, and a later
    // change can only come from the sighting.
    c->aiState = k.state;
    c->onePlace = k.pinned;
    c->brakeInProcess = k.braking;
    TriggerReactionController::playerIndoor = k.indoor;
    data().catchUpInProcess = k.catching;
    Sees(c, {0, 0, 15});
    EXPECT_EQ(c->State(), k.state) << k.what;
    // A sighting that starts no glance is still noted in onTarget. The exception is a catch in
    // progress elsewhere, during which it is ignored altogether.
    EXPECT_EQ(c->onTarget, !k.catching) << k.what;
    // A braking character stays braked, but the sighting replaces the goal it had put aside in
    // tempDestinationPoint.
    if (k.braking) {
      EXPECT_EQ(c->tempDestinationPoint, Vector3(0, 0, 15)) << k.what;
    }
    // The player data is shared by all characters, so a flag left set would spoil the cases that
    // follow.
    data().catchUpInProcess = false;
    c->gameObject().SetActive(false);
  }
}

// The wait would end after 0.4 s. The log is cleared after the sighting and read 0.9 s later, when
// the wait would be over but the one-second glance is not, so a "Switch To Walk" line could only
// come from a wait timer still running.
TEST_F(PursuitTest, ASightingDuringAWaitStopsTheWaitTimer) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->waitingInterval = 0.4f;  // would end the wait within half a second
  guard->StateChanger(AI_State::Wait);
  Sees(guard, {0, 0, 10});
  guard->PlayerLost();
  log.Clear();
  StepSeconds(0.9);
  EXPECT_FALSE(log.Contains("Switch To Walk"));
}

// The guard stands on the last sighting and the player's nearest point is 25 m away, beyond the 10
// m within which a pursuer follows it. What remains is to look around for a second and then run.
TEST_F(PursuitTest, AtTheSightingWithThePlayerGoneTheGuardLooksForASecondThenRuns) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->StateChanger(AI_State::Pursuit);
  guard->lastSightPosition = {0, 0, 0};  // here: arrived
  data().lastClosestPoint = {0, 0, 25};  // the player's nearest point is far away
  guard->onTarget = false;
  guard->MoveTo(false, false);
  EXPECT_TRUE(guard->afterPursuitSeekInProcess);
  // The Run comes after the sighting has been changed; 8 m away, it gives the guard somewhere to
  // run to.
  guard->lastSightPosition = {8, 0, 0};  // a later sighting, by the time the second is up
  StepSeconds(1.1);
  EXPECT_EQ(guard->State(), AI_State::Run);
  EXPECT_FALSE(guard->afterPursuitSeekInProcess);
}

// The point (6, 0, 6) is about 8.5 m away, inside the 10 m limit, so the guard heads there
// although it has reached the sighting, and no look-around begins.
TEST_F(PursuitTest, NearThePlayersNearestPointAPursuerFollowsThatPoint) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->StateChanger(AI_State::Pursuit);
  guard->onTarget = false;
  guard->lastSightPosition = {0, 0, 0};
  data().lastClosestPoint = {6, 0, 6};  // within 10 m
  guard->MoveTo(false, false);
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), {6, 0, 6}), 0.3f);
  EXPECT_FALSE(guard->afterPursuitSeekInProcess);
}

// The outdoor verdict sends only enemies in Pursuit or Seek back to Wait. A running or stunned
// enemy and a running neutral go on as they were.
TEST_F(PursuitTest, GoingOutdoorsEndsTheEnemiesSeekAndPursuitOnly) {
  struct Case {
    AI_Type type;
    AI_State state;
    AI_State after;
  };
  const std::vector<Case> cases = {
      {AI_Type::Enemy, AI_State::Pursuit, AI_State::Wait},
      {AI_Type::Enemy, AI_State::Seek, AI_State::Wait},
      {AI_Type::Enemy, AI_State::Run, AI_State::Run},
      {AI_Type::Enemy, AI_State::Busy, AI_State::Busy},
      {AI_Type::Neutral, AI_State::Run, AI_State::Run},
  };
  std::vector<AI_Controller*> cs;
  for (size_t i = 0; i < cases.size(); ++i)
    cs.push_back(Character("Out" + std::to_string(i), {-20.0f + 5 * i, 0, 5}, cases[i].type));
  // Set all at once, with no frame between that could bring a character to its destination.
  for (size_t i = 0; i < cases.size(); ++i) cs[i]->aiState = cases[i].state;
  TriggerReactionController::indoor(false);  // every outdoor verdict reaches StopPursuit
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cs[i]->State(), cases[i].after) << i;
}

// The two events belong to the pursuers as a group: the start is raised when the first one begins,
// the finish when the last one stops. When A goes to Wait, B still pursues, so nothing is raised.
TEST_F(PursuitTest, TwoPursuersRaiseOneStartAndOneFinish) {
  int* started = Count(AIDataAboutPlayer::e_pursuitStarted);
  int* finished = Count(AIDataAboutPlayer::e_pursuitFinished);
  AI_Controller* a = Character("A", {0, 0, 0});
  AI_Controller* b = Character("B", {4, 0, 0});
  a->StateChanger(AI_State::Pursuit);
  b->StateChanger(AI_State::Pursuit);
  a->StateChanger(AI_State::Wait);
  EXPECT_EQ(*finished, 0);
  // Leaving Pursuit for Run ends it just as Wait does, and with no pursuer left the finish is
  // raised.
  b->StateChanger(AI_State::Run, {4, 0, 8});
  EXPECT_EQ(*started, 1);
  EXPECT_EQ(*finished, 1);
}

}  // namespace
}  // namespace game
