// Hearing: which noises a character notices, how far it goes for them, and
// where it heads when the noise lies where no way leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai_world_fixture.h"
#include "game/ai/ai_controller.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"

namespace game {
namespace {

using HearingTest = ControllerTest;

// Heard at h = loudness x falloff (a flat falloff of 1 here): up to 0.25
// nothing, above it a walk to look, from 0.75 a run.
TEST_F(HearingTest, NoiseThresholds) {
  struct Case {
    float loudness;
    AI_State expected;
  };
  // Both limits are tested from either side: 0.25 itself is still ignored while 0.26 starts a
  // walk, and 0.75 itself already starts a run while 0.74 does not.
  const std::vector<Case> cases = {
      {0.1f, AI_State::Wait}, {0.25f, AI_State::Wait}, {0.26f, AI_State::Walk},
      {0.5f, AI_State::Walk}, {0.74f, AI_State::Walk}, {0.75f, AI_State::Run},
      {1.0f, AI_State::Run},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // Listeners stand 6 m apart along x, from -24 to 12, and each is switched off after its case,
    // so a noise meant for one does not involve another.
    const Vector3 at{-24.0f + 6.0f * static_cast<float>(i), 0, -20};
    AI_Controller* guard = Character("Listener" + std::to_string(i), at);
    const Vector3 noiseAt = at + Vector3(0, 0, 6);
    guard->NoiseReaction(Noise(cases[i].loudness, noiseAt));
    EXPECT_EQ(guard->State(), cases[i].expected) << "loudness " << cases[i].loudness;
    // A listener that stays in Wait has not been sent anywhere, so its destination is not compared
    // with the noise.
    if (cases[i].expected != AI_State::Wait) {
      EXPECT_LT(Vector3::Distance(guard->agent->destination(), noiseAt), 0.3f);
    }
    EXPECT_FLOAT_EQ(guard->prevNoise.value, cases[i].loudness);  // remembered either way
    guard->gameObject().SetActive(false);
  }
}

TEST_F(HearingTest, TheFalloffWeighsTheWalkablePath) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  // The curve falls from 1 at 0 m to 0 at 20 m. A noise of loudness 1 is heard at 1 - 16/20 = 0.2
  // from 16 m, below the limit for a walk, and at 0.5 from 10 m.
  guard->noiseByDistance = engine::AnimationCurve::Linear(0, 1, 20, 0);
  guard->NoiseReaction(Noise(1, {0, 0, 16}));  // heard at 0.2: nothing
  EXPECT_EQ(guard->State(), AI_State::Wait);
  // The first noise was remembered although nothing came of it, so the memory is emptied to judge
  // the second on its distance alone.
  guard->prevNoise = Noise();
  guard->NoiseReaction(Noise(1, {0, 0, 10}));  // at 0.5: a walk
  EXPECT_EQ(guard->State(), AI_State::Walk);
}

// Who does not listen, and to what.
TEST_F(HearingTest, NoisesThatAreIgnored) {
  struct Case {
    const char* what;
    AI_State state;
    AI_Type type;
    bool pinned, drone, ghost;
    float previous;
  };
  const std::vector<Case> cases = {
      {"pursuing", AI_State::Pursuit, AI_Type::Enemy, false, false, false, 0},
      {"stunned", AI_State::Busy, AI_Type::Enemy, false, false, false, 0},
      {"seeking", AI_State::Seek, AI_Type::Enemy, false, false, false, 0},
      {"catching", AI_State::Catch, AI_Type::Enemy, false, false, false, 0},
      {"neutral", AI_State::Wait, AI_Type::Neutral, false, false, false, 0},
      {"friend", AI_State::Wait, AI_Type::Friend, false, false, false, 0},
      {"pinned", AI_State::Wait, AI_Type::Enemy, true, false, false, 0},
      {"a drone", AI_State::Wait, AI_Type::Enemy, false, true, false, 0},
      {"ghost mode", AI_State::Wait, AI_Type::Enemy, false, false, true, 0},
      {"quieter than the last", AI_State::Wait, AI_Type::Enemy, false, false, false, 0.95f},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    const Vector3 at{-24.0f + 5.0f * static_cast<float>(i), 0, 10};
    AI_Controller* c = Character("Deaf" + std::to_string(i), at, k.type);
    // Set on the fields directly, because a pinned character would refuse the change of state and
    // the order of the two would matter.
    c->aiState = k.state;
    c->onePlace = k.pinned;
    c->isDrone = k.drone;
    data().ghostMode = k.ghost;
    c->prevNoise = Noise(k.previous, {});
    const Vector3 before = c->agent->destination();
    // At 0.9 this would send a listening guard off at a run, so a state that does not change means
    // the noise was ignored and not merely too faint.
    c->NoiseReaction(Noise(0.9f, at + Vector3(0, 0, 5)));
    EXPECT_EQ(c->State(), k.state) << k.what;
    EXPECT_LT(Vector3::Distance(c->agent->destination(), before), 1e-3f) << k.what;
    // An ignored noise leaves the memory alone. One that is listened to but too faint is
    // remembered, as NoiseThresholds shows.
    EXPECT_FLOAT_EQ(c->prevNoise.value, k.previous) << k.what;
    // Ghost mode lives in the shared knowledge, so left on it would deafen the characters of the
    // cases that follow.
    data().ghostMode = false;
    c->gameObject().SetActive(false);
  }
}

TEST_F(HearingTest, ForThreeSecondsOnlyNoisesAsLoudAsTheLastAreNoticed) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->NoiseReaction(Noise(0.5f, {0, 0, 5}));
  ASSERT_EQ(guard->State(), AI_State::Walk);
  guard->NoiseReaction(Noise(0.4f, {5, 0, 0}));  // quieter: ignored
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), {0, 0, 5}), 0.3f);
  guard->NoiseReaction(Noise(0.5f, {-5, 0, 0}));  // as loud: heard
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), {-5, 0, 0}), 0.3f);
  StepSeconds(3.1);
  EXPECT_EQ(guard->prevNoise.value, 0);
  EXPECT_FALSE(guard->resetPrevNoiseInProcess);
  // The same 0.4 that was ignored above against a remembered 0.5 is now compared with 0, and is
  // loud enough for a walk.
  guard->NoiseReaction(Noise(0.4f, {0, 0, -6}));  // the memory has faded
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), {0, 0, -6}), 0.3f);
}

TEST_F(HearingTest, ANoiseNoWayLeadsToSendsTheGuardToTheEndOfTheWalkableWay) {
  AI_Controller* guard = Character("Guard", {20, 0, 0});
  data().lastClosestPoint = {45, 0, 0};  // the player stands on the pad
  // No path reaches the pad at x = 45, so the guard heads for the last point it can walk to, near
  // the floor's edge at x = 30. The loudness still decides between walk and run.
  guard->NoiseReaction(Noise(0.9f, {45, 0, 0}));
  EXPECT_EQ(guard->State(), AI_State::Run);
  const Vector3 d = guard->agent->destination();
  EXPECT_GT(d.x, 28.0f);  // the floor's east edge, as near the pad as one can walk
  EXPECT_LT(d.x, 30.1f);
  EXPECT_FALSE(log.Contains("no walkable way"));
}

TEST_F(HearingTest, AFaintNoiseNoWayLeadsToLeavesTheDestinationAsItWas) {
  AI_Controller* guard = Character("Guard", {20, 0, 0});
  guard->StateChanger(AI_State::Walk, {10, 0, 10});
  const Vector3 before = guard->agent->destination();
  data().lastClosestPoint = {45, 0, 0};
  // At 0.2 the noise is below the limit for a walk. Looking for a way toward it must not disturb
  // the agent's present destination, even though the way found is incomplete.
  guard->NoiseReaction(Noise(0.2f, {45, 0, 0}));
  EXPECT_EQ(guard->State(), AI_State::Walk);
  EXPECT_LT(Vector3::Distance(guard->agent->destination(), before), 0.05f);
}

TEST_F(HearingTest, ANoiseOffEveryFloorIsSaidOnceAndTheGuardStaysOnItsWay) {
  AI_Controller* guard = Character("Guard", {0, 0, 0});
  guard->StateChanger(AI_State::Walk, {10, 0, 10});
  const Vector3 before = guard->agent->destination();
  data().lastClosestPoint = {0, 60, 0};
  // Repeated at the same loudness, so the later noises are not dropped as quieter than the last.
  // The message must still appear only once.
  for (int i = 0; i < 3; ++i) {
    guard->NoiseReaction(Noise(1, {0, 60, 0}));
    EXPECT_EQ(guard->State(), AI_State::Walk);
    EXPECT_LT(Vector3::Distance(guard->agent->destination(), before), 0.05f);
  }
  EXPECT_EQ(log.Count("'Guard': no walkable way toward a noise"), 1);
}

TEST_F(HearingTest, TheSharedNoiseReachesOnlyEnabledCharactersAndOnlyIndoors) {
  AI_Controller* on = Character("On", {0, 0, 0});
  AI_Controller* off = Character("Off", {5, 0, 0});
  // A disabled character has to stop listening to the shared event: it stays in None while the
  // other one runs.
  off->enabled(false);
  TriggerReactionController::indoor(false);
  data().noise(Noise(0.9f, {0, 0, 6}));
  EXPECT_EQ(on->State(), AI_State::Wait);
  TriggerReactionController::indoor(true);
  data().noise(Noise(0.9f, {0, 0, 6}));
  EXPECT_EQ(on->State(), AI_State::Run);
  EXPECT_EQ(off->State(), AI_State::None);
  // The indoor flag is static, so it is put back for the tests that run after this one.
  TriggerReactionController::indoor(false);
}

}  // namespace
}  // namespace game
