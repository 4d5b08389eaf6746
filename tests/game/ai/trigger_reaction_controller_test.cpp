// The indoor detector: its verdict setter, the probe volumes it collects and
// switches off, the order and length of a check, and what starts one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "game/ai/trigger_player_check.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/player/fps_animator_controller.h"

namespace game {
namespace {

using engine::Vector3;

class IndoorDetector : public AiWorldTest {
 protected:
  // The player's body: what the probe volumes look for.
  engine::GameObject* MakePlayer(Vector3 at) {
    engine::GameObject* player = Make("Player");
    player->transform().position(at);
    player->AddComponent<engine::CharacterController>();
    player->AddComponent<FPSAnimatorController>();
    return player;
  }
  // A probe volume: a 4 m trigger box around `at`.
  TriggerPlayerCheck* MakeProbe(const std::string& name, Vector3 at) {
    engine::GameObject* go = Make(name);
    go->transform().position(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(4, 4, 4);
    return go->AddComponent<TriggerPlayerCheck>();
  }
  TriggerReactionController* MakeDetector() {
    return Make("TriggerReactionController")->AddComponent<TriggerReactionController>();
  }
  // Which probes are switched on now, by name.
  std::vector<std::string> OnNow(const TriggerReactionController& d) {
    std::vector<std::string> on;
    for (const auto& p : d.triggerPlayerChecks)
      if (p && p->gameObject().activeSelf()) on.push_back(p->gameObject().name());
    return on;
  }
};

TEST_F(IndoorDetector, EveryVerdictRaisesItsEventAndLogsIt) {
  int* in = Count(TriggerReactionController::e_PlayerIndoor);
  int* out = Count(TriggerReactionController::e_PlayerOutdoor);
  const bool verdicts[] = {true, true, false, false, true};
  int ins = 0, outs = 0;
  for (bool v : verdicts) {
    TriggerReactionController::indoor(v);
    (v ? ins : outs)++;
    EXPECT_EQ(TriggerReactionController::indoor(), v);
    EXPECT_EQ(*in, ins);
    EXPECT_EQ(*out, outs);
  }
  EXPECT_EQ(log.Count("Indoor True"), 3);
  EXPECT_EQ(log.Count("Indoor False"), 2);
}

TEST_F(IndoorDetector, RegistrationCollectsTheActiveProbesAndSwitchesThemOff) {
  TriggerPlayerCheck* a = MakeProbe("HallProbe", Vector3(0, 0, 0));
  TriggerPlayerCheck* off = MakeProbe("CellarProbe", Vector3(20, 0, 0));
  off->gameObject().SetActive(false);
  TriggerPlayerCheck* b = MakeProbe("OfficeProbe", Vector3(40, 0, 0));
  TriggerReactionController* d = MakeDetector();
  ASSERT_EQ(d->triggerPlayerChecks.size(), 2u) << "an inactive probe is not collected";
  EXPECT_EQ(d->triggerPlayerChecks[0].get(), a);
  EXPECT_EQ(d->triggerPlayerChecks[1].get(), b);
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_FALSE(b->gameObject().activeSelf());
}

// A scene wakes its objects in file order: probes after the detector are still
// asleep when it registers, and count all the same; one authored off does not.
TEST_F(IndoorDetector, ProbesStillAsleepWhenTheDetectorRegistersAreCollectedToo) {
  engine::GameObject* detector = engine::GameObject::CreateDormant("TriggerReactionController");
  auto* d = detector->AddComponent<TriggerReactionController>();
  engine::GameObject* later = engine::GameObject::CreateDormant("LaterProbe");
  auto* probe = later->AddComponent<TriggerPlayerCheck>();
  engine::GameObject* off = engine::GameObject::CreateDormant("AuthoredOff");
  off->AddComponent<TriggerPlayerCheck>();
  off->SetActive(false);
  detector->Awaken();
  later->Awaken();
  off->Awaken();
  ASSERT_EQ(d->triggerPlayerChecks.size(), 1u);
  EXPECT_EQ(d->triggerPlayerChecks[0].get(), probe);
  EXPECT_FALSE(later->activeSelf()) << "switched off before it ever woke";
}

// The player stands in the second of three probes: the first is tried for 4 s
// (outdoors), then the second (indoors), and the third is never switched on.
TEST_F(IndoorDetector, ACheckTriesOneProbeAfterAnotherUntilOneHoldsThePlayer) {
  MakePlayer(Vector3(20, 1, 0));
  MakeProbe("HallProbe", Vector3(0, 1, 0));
  MakeProbe("OfficeProbe", Vector3(20, 1, 0));
  MakeProbe("CellarProbe", Vector3(40, 1, 0));
  TriggerReactionController* d = MakeDetector();
  int* in = Count(TriggerReactionController::e_PlayerIndoor);
  int* out = Count(TriggerReactionController::e_PlayerOutdoor);
  Step();  // the check begins before the first frame and waits for the frame's end
  EXPECT_TRUE(d->checkInProcess);
  EXPECT_EQ(OnNow(*d), std::vector<std::string>{"HallProbe"});
  StepSeconds(3.9);
  EXPECT_EQ(*out, 0) << "a probe stays on for 4 s";
  StepSeconds(0.2);
  EXPECT_EQ(*out, 1);
  EXPECT_EQ(OnNow(*d), std::vector<std::string>{"OfficeProbe"});
  StepSeconds(4);
  EXPECT_EQ(*in, 1);
  EXPECT_EQ(*out, 1);
  EXPECT_TRUE(TriggerReactionController::indoor());
  EXPECT_TRUE(OnNow(*d).empty());
  EXPECT_FALSE(d->checkInProcess);
  StepSeconds(10);
  EXPECT_EQ(*in + *out, 2) << "the third probe is never tried";
}

TEST_F(IndoorDetector, OutsideEveryProbeACheckRaisesOneOutdoorVerdictPerProbe) {
  MakePlayer(Vector3(0, 1, 100));
  for (int i = 0; i < 3; ++i) MakeProbe("Probe" + std::to_string(i), Vector3(20.0f * i, 1, 0));
  TriggerPlayerCheck* last = MakeProbe("Probe3", Vector3(60, 1, 0));
  TriggerReactionController* d = MakeDetector();
  TriggerReactionController::playerIndoor = true;
  int* in = Count(TriggerReactionController::e_PlayerIndoor);
  int* out = Count(TriggerReactionController::e_PlayerOutdoor);
  StepSeconds(16.2);
  EXPECT_EQ(*out, 4);
  EXPECT_EQ(*in, 0);
  EXPECT_FALSE(TriggerReactionController::indoor());
  EXPECT_FALSE(d->checkInProcess);
  EXPECT_FALSE(last->gameObject().activeSelf());
}

TEST_F(IndoorDetector, WithoutProbesACheckGivesNoVerdict) {
  TriggerReactionController::playerIndoor = true;
  TriggerReactionController* d = MakeDetector();
  int* in = Count(TriggerReactionController::e_PlayerIndoor);
  int* out = Count(TriggerReactionController::e_PlayerOutdoor);
  StepSeconds(1);
  EXPECT_FALSE(d->checkInProcess);
  EXPECT_EQ(*in + *out, 0);
  EXPECT_TRUE(TriggerReactionController::indoor()) << "the last verdict stands";
}

TEST_F(IndoorDetector, ACheckAskedForDuringACheckDoesNothing) {
  engine::GameObject* player = MakePlayer(Vector3(0, 1, 0));
  MakeProbe("HallProbe", Vector3(0, 1, 0));
  MakeProbe("OfficeProbe", Vector3(20, 1, 0));
  TriggerReactionController* d = MakeDetector();
  int* in = Count(TriggerReactionController::e_PlayerIndoor);
  int* out = Count(TriggerReactionController::e_PlayerOutdoor);
  Step(10);  // the first probe is on and has noted the player
  player->transform().position(Vector3(0, 1, 100));  // gone out while the check runs...
  d->CheckPlayerPosition();
  StepSeconds(10);
  // ...but the running check's verdict stands, and no second check follows it.
  EXPECT_EQ(*in, 1);
  EXPECT_EQ(*out, 0);
  EXPECT_TRUE(TriggerReactionController::indoor());
}

TEST_F(IndoorDetector, ThePlayerLeavingTheDetectorsOwnVolumeStartsACheck) {
  engine::GameObject* player = MakePlayer(Vector3(0, 1, 0));
  MakeProbe("HallProbe", Vector3(0, 1, 20));
  TriggerReactionController* d = MakeDetector();
  auto* doorway = d->gameObject().AddComponent<engine::BoxCollider>();
  doorway->isTrigger = true;
  doorway->size = Vector3(4, 4, 4);
  StepSeconds(5);  // the first check: outdoors
  ASSERT_FALSE(d->checkInProcess);
  int* in = Count(TriggerReactionController::e_PlayerIndoor);
  player->transform().position(Vector3(0, 1, 20));  // through the doorway, into the hall
  Step(3);
  EXPECT_TRUE(d->checkInProcess);
  StepSeconds(4.2);
  EXPECT_EQ(*in, 1);
  EXPECT_TRUE(TriggerReactionController::indoor());
}

TEST_F(IndoorDetector, SomethingElseLeavingTheOwnVolumeStartsNothing) {
  MakePlayer(Vector3(50, 1, 50));
  MakeProbe("HallProbe", Vector3(0, 1, 20));
  TriggerReactionController* d = MakeDetector();
  auto* doorway = d->gameObject().AddComponent<engine::BoxCollider>();
  doorway->isTrigger = true;
  doorway->size = Vector3(4, 4, 4);
  engine::GameObject* crate = Make("Crate");
  crate->transform().position(Vector3(0, 1, 0));
  crate->AddComponent<engine::CharacterController>();
  StepSeconds(5);
  ASSERT_FALSE(d->checkInProcess);
  crate->transform().position(Vector3(0, 1, 30));
  Step(3);
  EXPECT_FALSE(d->checkInProcess);
}

TEST_F(IndoorDetector, ACheckCutShortBySwitchingTheDetectorOffLeavesItReady) {
  MakePlayer(Vector3(0, 1, 0));
  MakeProbe("HallProbe", Vector3(0, 1, 0));
  TriggerReactionController* d = MakeDetector();
  Step();
  ASSERT_TRUE(d->checkInProcess);
  d->gameObject().SetActive(false);
  d->gameObject().SetActive(true);
  EXPECT_FALSE(d->checkInProcess);
  int* in = Count(TriggerReactionController::e_PlayerIndoor);
  d->CheckPlayerPosition();
  StepSeconds(4.2);
  EXPECT_EQ(*in, 1);
}

}  // namespace
}  // namespace game
