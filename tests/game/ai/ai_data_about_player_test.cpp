// The characters' shared knowledge about the player: the pursuit flag over all
// enemies, the noise that only indoors reaches the characters, the catch flag
// with the open panel it closes, ghost mode, and the hooks the player uses.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ai_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/hud/i_panel.h"
#include "game/player/player_hooks.h"

namespace game {
namespace {

using engine::Vector3;

// Each test gets its own knowledge object, made in the constructor. The pointer does not own it:
// after a test destroys the game object, data must not be used again.
class SharedKnowledge : public AiWorldTest {
 protected:
  SharedKnowledge() { data = Make("AIData")->AddComponent<AIDataAboutPlayer>(); }
  AIDataAboutPlayer* data = nullptr;
};

// A panel that counts its closings and may clear the catch flag as it closes.
class CountingPanel : public engine::Component, public IPanel {
 public:
  int closed = 0;
  bool clearsCatch = false;
  void ClosePanel() override {
    ++closed;
    // This call comes back into the setter that is closing the panel, so the flag is cleared while
    // the outer call that set it is still running.
    if (clearsCatch) AIDataAboutPlayer::Instance()->CathchUpInProcess(false);
  }
};

TEST_F(SharedKnowledge, ANoiseIsAlwaysStoredAndReachesTheCharactersOnlyIndoors) {
  struct Case {
    bool indoor;
    float loudness;
    float stored;  // the loudness is kept within 0..1
    bool heard;
  };
  const Case cases[] = {
      {true, 0.5f, 0.5f, true},   {false, 0.5f, 0.5f, false}, {true, 1.7f, 1.0f, true},
      {false, 1.0f, 1.0f, false}, {true, -0.2f, 0.0f, true},  {true, 0.0f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "indoor " << c.indoor << " loudness " << c.loudness);
    TriggerReactionController::playerIndoor = c.indoor;
    std::vector<Noise> heard;
    int key = 0;
    // The event is static and the handler writes to a vector local to this pass, so it is
    // unsubscribed before the vector goes out of scope.
    AIDataAboutPlayer::e_Noise.Subscribe(&key, [&](Noise n) { heard.push_back(n); });
    data->noise(Noise(c.loudness, Vector3(1, 2, 3)));
    AIDataAboutPlayer::e_Noise.Unsubscribe(&key);
    EXPECT_FLOAT_EQ(data->noise().value, c.stored);
    EXPECT_EQ(data->noise().noisePosition, Vector3(1, 2, 3));
    // An assertion that ends the test here, because heard[0] below would be out of range if the
    // noise had not arrived. Even a loudness of -0.2, stored as 0, is passed on indoors.
    ASSERT_EQ(heard.size(), c.heard ? 1u : 0u);
    if (c.heard) {
      EXPECT_FLOAT_EQ(heard[0].value, c.stored);
    }
  }
}

// Each report is (enemy id, state); the flag follows "some enemy is in Pursuit",
// and only its changes raise events.
TEST_F(SharedKnowledge, ThePursuitFlagRaisesOnlyWhenItChanges) {
  using S = AI_State;
  struct Case {
    const char* what;
    std::vector<std::pair<int, S>> reports;
    int started, finished;
    bool onPursuit;
  };
  const Case cases[] = {
      {"one enemy in and out", {{1, S::Wait}, {1, S::Pursuit}, {1, S::Wait}}, 1, 1, false},
      {"two enemies in and out one after the other",
       {{1, S::Pursuit}, {2, S::Pursuit}, {1, S::Wait}, {2, S::Run}},
       1,
       1,
       false},
      {"two enemies, first in is last out",
       {{1, S::Pursuit}, {2, S::Pursuit}, {2, S::Catch}, {1, S::Wait}},
       1,
       1,
       false},
      {"a pursuer reporting Pursuit again", {{1, S::Pursuit}, {1, S::Pursuit}}, 1, 0, true},
      {"no pursuit at all", {{1, S::Wait}, {2, S::Walk}, {1, S::Seek}}, 0, 0, false},
      {"a catch ends the pursuit of the only pursuer",
       {{7, S::Pursuit}, {7, S::Catch}},
       1,
       1,
       false},
      {"two chases", {{1, S::Pursuit}, {1, S::Wait}, {2, S::Pursuit}, {2, S::Wait}}, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag and the events are static and would carry over from the case before. They are reset
    // first, then the knowledge is set up again, and only then are the counters attached.
    AiWorldTest::ResetStatics();
    data->AwakeInit();
    int* started = Count(AIDataAboutPlayer::e_pursuitStarted);
    int* finished = Count(AIDataAboutPlayer::e_pursuitFinished);
    // With two enemies in and out: 1 in Pursuit raises the start, 2 in Pursuit raises nothing, 1
    // in Wait raises nothing as 2 still pursues, and 2 in Run raises the finish.
    for (auto [id, state] : c.reports) data->SetEnemysStatus(id, state);
    EXPECT_EQ(*started, c.started);
    EXPECT_EQ(*finished, c.finished);
    EXPECT_EQ(data->OnPursuit(), c.onPursuit);
    // The static flag and the accessor have to agree, as callers can read either one.
    EXPECT_EQ(AIDataAboutPlayer::pursuit, c.onPursuit);
  }
}

TEST_F(SharedKnowledge, InitDictionaryRecordsAStateWithoutRaisingAnything) {
  int* started = Count(AIDataAboutPlayer::e_pursuitStarted);
  // Only the table entry is written. The flag is not worked out again, so OnPursuit stays false
  // although the entry says Pursuit.
  data->InitDictionary(4, AI_State::Pursuit);
  EXPECT_EQ(*started, 0);
  EXPECT_FALSE(data->OnPursuit());
  EXPECT_EQ(data->pursuitEnemyStatusByID.at(4), AI_State::Pursuit);
  data->InitDictionary(4, AI_State::Wait);  // overwrites
  EXPECT_EQ(data->pursuitEnemyStatusByID.at(4), AI_State::Wait);
  // The overwritten Pursuit no longer counts: another enemy's Wait raises nothing.
  data->SetEnemysStatus(5, AI_State::Wait);
  EXPECT_FALSE(data->OnPursuit());
  // The same state now comes as a report, and this time the start is raised.
  data->SetEnemysStatus(4, AI_State::Pursuit);
  EXPECT_EQ(*started, 1);
}

TEST_F(SharedKnowledge, ANewSceneStartsWithoutTheLastScenesPursuit) {
  data->SetEnemysStatus(1, AI_State::Pursuit);
  ASSERT_TRUE(AIDataAboutPlayer::pursuit);
  // The pursuit flag is static and outlives the object, so the next knowledge object has to begin
  // with it cleared. From here on only next may be used.
  engine::DestroyImmediate(&data->gameObject());
  auto* next = Make("AIData")->AddComponent<AIDataAboutPlayer>();
  EXPECT_FALSE(next->OnPursuit());
  EXPECT_TRUE(next->pursuitEnemyStatusByID.empty());
}

TEST_F(SharedKnowledge, TheOriginIsNeverStoredAsTheLastDetectedPosition) {
  AIDataAboutPlayer::LastDetectedPosition(Vector3(3, 0, 4));
  // A default vector counts as no position and is dropped, so the earlier one stays. Only the
  // exact origin is refused: half a metre above it is stored, as the last lines show.
  AIDataAboutPlayer::LastDetectedPosition(Vector3());
  EXPECT_EQ(AIDataAboutPlayer::LastDetectedPosition(), Vector3(3, 0, 4));
  AIDataAboutPlayer::LastDetectedPosition(Vector3(0, 0.5f, 0));
  EXPECT_EQ(AIDataAboutPlayer::LastDetectedPosition(), Vector3(0, 0.5f, 0));
}

TEST_F(SharedKnowledge, ACatchClosesTheOpenPanel) {
  auto* panel = Make("Shop")->AddComponent<CountingPanel>();
  data->openedPanel(panel);
  data->CathchUpInProcess(true);
  EXPECT_EQ(panel->closed, 1);
  EXPECT_TRUE(data->CathchUpInProcess());
}

// Which ends of the catch flag raise e_CatchUpFinished and start an indoor check.
TEST_F(SharedKnowledge, TheCatchFlagFinishesAndRechecksIndoorsAsItIsCleared) {
  struct Case {
    const char* what;
    bool before, value;
    bool panelOpen, panelClearsCatch;
    int finished;
    bool checks;
    bool after;
  };
  // Clearing starts an indoor check whether or not a catch was on, but the finish is raised only
  // if one was. When the panel's closing ends the catch, the flag must be up before the panel is
  // closed, or the nested clear would raise nothing. It must also not be set again afterwards, as
  // the flag ends false.
  const Case cases[] = {
      {"a catch starts, no panel", false, true, false, false, 0, false, true},
      {"a catch starts over a panel", false, true, true, false, 0, false, true},
      {"a catch ends", true, false, false, false, 1, true, false},
      {"cleared while cleared", false, false, false, false, 0, true, false},
      {"the panel's closing ends the catch", false, true, true, true, 1, true, false},
      {"set again during a catch", true, true, false, false, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* detector = Make("Detector")->AddComponent<TriggerReactionController>();
    Step();  // its own first check (without probes) runs to its end
    Step();
    // If the detector's own first check were still running, checkInProcess would be true whatever
    // the catch flag did.
    ASSERT_FALSE(detector->checkInProcess);
    // Written to the field, since the setter would raise the finish or start a check before the
    // counting begins.
    data->catchUpInProcess = c.before;
    CountingPanel* panel = nullptr;
    if (c.panelOpen) {
      panel = Make("Panel")->AddComponent<CountingPanel>();
      panel->clearsCatch = c.panelClearsCatch;
    }
    data->openedPanel(panel);
    int* finished = Count(AIDataAboutPlayer::e_CatchUpFinished);
    data->CathchUpInProcess(c.value);
    EXPECT_EQ(*finished, c.finished);
    EXPECT_EQ(detector->checkInProcess, c.checks);
    EXPECT_EQ(data->CathchUpInProcess(), c.after);
    // Each case makes its own detector and panel, so both are removed before the next one starts.
    engine::DestroyImmediate(&detector->gameObject());
    if (panel) engine::DestroyImmediate(&panel->gameObject());
  }
}

TEST_F(SharedKnowledge, APanelDestroyedWhileOpenIsNeverClosed) {
  auto* panel = Make("Keypad")->AddComponent<CountingPanel>();
  data->openedPanel(panel);
  EXPECT_EQ(data->openedPanel(), panel);
  engine::DestroyImmediate(&panel->gameObject());
  // The knowledge notices by itself that the panel is gone and returns null, without the panel
  // having to sign off.
  EXPECT_EQ(data->openedPanel(), nullptr);
  data->CathchUpInProcess(true);  // nothing to close, nothing dangling
  EXPECT_TRUE(data->CathchUpInProcess());
  data->openedPanel(nullptr);
  EXPECT_EQ(data->openedPanel(), nullptr);
}

TEST_F(SharedKnowledge, GhostModeAskedForDuringAPursuitStartsAfterItAndLasts180Seconds) {
  data->SetEnemysStatus(1, AI_State::Pursuit);
  // The request is kept until neither a pursuit nor a catch is going on, and does not lapse while
  // it waits.
  data->GhostModeEnabler();
  StepSeconds(5);
  EXPECT_FALSE(data->ghostMode) << "never in the middle of a chase";
  // The Catch report ends the pursuit, and the catch flag is raised before the next step. No frame
  // therefore runs with both down, in which ghost mode could start too early.
  data->SetEnemysStatus(1, AI_State::Catch);
  data->CathchUpInProcess(true);
  StepSeconds(5);
  EXPECT_FALSE(data->ghostMode) << "nor during a catch";
  data->CathchUpInProcess(false);
  Step(2);
  EXPECT_TRUE(data->ghostMode);
  // The time runs from the actual start and not from the request: still on after 179 s, off after
  // 181.
  StepSeconds(179);
  EXPECT_TRUE(data->ghostMode);
  StepSeconds(2);
  EXPECT_FALSE(data->ghostMode);
}

TEST_F(SharedKnowledge, GhostModeAskedForAgainRestartsItsTime) {
  data->GhostModeEnabler();
  EXPECT_TRUE(data->ghostMode) << "no chase: it starts at once";
  StepSeconds(100);
  data->GhostModeEnabler();
  // 250 s after the first request, so ghost mode would have ended by now had its time not been
  // restarted. Another 31 s makes 181 from the second request.
  StepSeconds(150);
  EXPECT_TRUE(data->ghostMode) << "180 s from the second request";
  StepSeconds(31);
  EXPECT_FALSE(data->ghostMode);
}

TEST_F(SharedKnowledge, ThePlayersHooksReachTheKnowledge) {
  PlayerHooks& hooks = PlayerHooks::Get();
  // The hooks are filled in once the knowledge exists. The test stops here if one is empty,
  // because calling it would throw.
  ASSERT_TRUE(hooks.noise && hooks.closestPoint && hooks.respawnPoint && hooks.catchUpFinished);
  hooks.closestPoint(Vector3(2, 0, 5));
  EXPECT_EQ(data->lastClosestPoint, Vector3(2, 0, 5));
  EXPECT_EQ(hooks.respawnPoint(), nullptr) << "no respawn point: the player stays";
  engine::GameObject* respawn = Make("Respawn");
  data->playerRespawnPoint = &respawn->transform();
  EXPECT_EQ(hooks.respawnPoint(), &respawn->transform());
  // Set directly, so that the hook has a catch to finish without the setter closing panels first.
  data->catchUpInProcess = true;
  int* finished = Count(AIDataAboutPlayer::e_CatchUpFinished);
  hooks.catchUpFinished();
  EXPECT_FALSE(data->CathchUpInProcess());
  EXPECT_EQ(*finished, 1);

  int* heard = Count(AIDataAboutPlayer::e_Noise);
  // The noise raises no event outdoors, but it is stored all the same. Indoors the same call
  // raises the event once.
  hooks.noise(Noise(0.6f, Vector3(1, 0, 1)));
  EXPECT_EQ(*heard, 0) << "outdoors";
  TriggerReactionController::playerIndoor = true;
  hooks.noise(Noise(0.6f, Vector3(1, 0, 1)));
  EXPECT_EQ(*heard, 1);
  EXPECT_FLOAT_EQ(data->noise().value, 0.6f);
}

TEST_F(SharedKnowledge, WithoutTheKnowledgeThePlayersHooksDoNothing) {
  // The hooks must stay callable after the knowledge is gone. They have to look for it at each
  // call and must not hold on to the destroyed object.
  engine::DestroyImmediate(&data->gameObject());
  PlayerHooks& hooks = PlayerHooks::Get();
  hooks.noise(Noise(1, Vector3()));
  hooks.closestPoint(Vector3(1, 1, 1));
  hooks.catchUpFinished();
  EXPECT_EQ(hooks.respawnPoint(), nullptr);
}

}  // namespace
}  // namespace game
