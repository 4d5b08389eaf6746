/*
 * Runs timeline players inside a test world and checks what they do to other objects. A player
 * advances with the world's frames, finds each track's target by path, and then switches objects,
 * moves them, sets animator parameters or calls operations by name. Two small components are
 * registered for those calls and record what reaches them. The tests step a known number of
 * frames, 60 to the second, and compare the record or the object's state with the timeline's
 * times.
 */
#include "engine/anim/timeline_player.h"

#include <gtest/gtest.h>

#include "anim_test_assets.h"
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/data/register.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Records the signals it receives with the frame and the game time of each.
struct SignalProbe : Component {
  struct Heard {
    std::string what;
    int frame;
    float unscaledTime;
  };
  std::vector<Heard> heard;
  // When set, the player is stopped from inside its own signal call, in the middle of a frame's
  // evaluation.
  TimelinePlayer* stopOnSignal = nullptr;

  // The signal is recorded before the stop, so the one that ends the playback still counts.
  void Note(std::string what) {
    heard.push_back({std::move(what), Time::frameCount(), Time::unscaledTime()});
    if (stopOnSignal) stopOnSignal->Stop();
  }
  void Ping() { Note("Ping"); }
  // Writes tenths as a whole number, 0.5 as "Value 5", to keep float formatting out of the
  // comparisons.
  void Value(float v) { Note("Value " + std::to_string(static_cast<int>(v * 10))); }
  void Pair(std::string a, std::string b) { Note(a + "+" + b); }
};

// Shares the Ping operation with SignalProbe, so a test can tell a signal sent to one named
// component from one that goes to all on the object.
struct OtherSignalProbe : Component {
  int pings = 0;
  std::vector<float> alphas;
  void Ping() { ++pings; }
  void SetAlpha(float a) { alphas.push_back(a); }
};

// The registered name is what a track's "component" field refers to, and each Op name is what its
// "operation" refers to.
ENGINE_REGISTER_COMPONENT(SignalProbe, "AnimTestSignalProbe") {
  t.Op("Ping", &SignalProbe::Ping).Op("Value", &SignalProbe::Value).Op("Pair", &SignalProbe::Pair);
}
ENGINE_REGISTER_COMPONENT(OtherSignalProbe, "AnimTestOtherSignalProbe") {
  t.Op("Ping", &OtherSignalProbe::Ping).Op("SetAlpha", &OtherSignalProbe::SetAlpha);
}

// Markers at the start, the middle and the very end, with no argument, a float and two strings.
// The first and last are the edges where a marker is easily lost or fired twice.
const char* kSignals = R"({"duration": 1, "tracks": [
  {"type": "signal", "markers": [{"time": 0, "operation": "Ping"}, {"time": 0.5, "operation": "Value", "float": 0.5},
                                 {"time": 1, "operation": "Pair", "strings": ["a", "b"]}]}]})";

class TimelinePlayerTest : public testing_support::WorldTest {
 protected:
  // The player is not started here, so a test can still set its modes and build its targets before
  // Play.
  TimelinePlayer* MakePlayer(const char* json, const std::string& name = "Director") {
    GameObject* go = Make(name);
    auto* player = go->AddComponent<TimelinePlayer>();
    player->playableAsset = anim_test::Timeline(json);
    return player;
  }
};

}  // namespace

TEST_F(TimelinePlayerTest, SignalsFireAtTheirTimesOnGameTimeAndOnUnscaledTime) {
  struct Case {
    DirectorUpdateMode mode;
    // Each frame adds 1/120 s of game time at half speed, so the marker at 0.5 takes 60 frames.
    // Unscaled time adds 1/60 s and takes 30.
    int frameOfHalf;  // at 60 frames a second and time scale 0.5
  };
  for (Case c :
       {Case{DirectorUpdateMode::GameTime, 60}, Case{DirectorUpdateMode::UnscaledGameTime, 30}}) {
    TimelinePlayer* player = MakePlayer(kSignals);
    auto* probe = player->gameObject().AddComponent<SignalProbe>();
    player->updateMode = c.mode;
    Time::timeScale(0.5f);
    int start = Time::frameCount();
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    // The whole timeline is twice that long. The five extra frames would show a signal fired again
    // after the end.
    Step(2 * c.frameOfHalf + 5);
    ASSERT_EQ(probe->heard.size(), 3u);
    EXPECT_EQ(probe->heard[0].what, "Ping");
    EXPECT_EQ(probe->heard[0].frame, start + 1) << "a marker at 0 fires in the first frame";
    EXPECT_EQ(probe->heard[1].what, "Value 5");
    EXPECT_EQ(probe->heard[1].frame, start + c.frameOfHalf);
    EXPECT_EQ(probe->heard[2].what, "a+b");
    EXPECT_EQ(probe->heard[2].frame, start + 2 * c.frameOfHalf);
    EXPECT_FALSE(player->isPlaying()) << "wrap mode none stops at the end";
    // The time scale is global, so it is put back before the next case builds its own player.
    Time::timeScale(1);
    Destroy(&player->gameObject());
    Step();
  }
}

TEST_F(TimelinePlayerTest, AnUnscaledTimelineFinishesWhileTheTimeScaleIsZero) {
  TimelinePlayer* panel = MakePlayer(kSignals, "Panel");
  panel->updateMode = DirectorUpdateMode::UnscaledGameTime;
  TimelinePlayer* world_ = MakePlayer(kSignals, "WorldSequence");
  panel->gameObject().AddComponent<SignalProbe>();
  world_->gameObject().AddComponent<SignalProbe>();
  Time::timeScale(0);
  panel->Play();
  world_->Play();
  int frames = 0;
  // The limit keeps the test from hanging if the panel never ends.
  while (panel->isPlaying() && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 60);
  EXPECT_TRUE(world_->isPlaying());
  EXPECT_EQ(world_->time(), 0.0);
  EXPECT_EQ(panel->gameObject().GetComponent<SignalProbe>()->heard.size(), 3u);
  // Its playhead moves by 0 on each frame. The first span still includes time 0 and fires that
  // marker, and the later ones are empty.
  EXPECT_EQ(world_->gameObject().GetComponent<SignalProbe>()->heard.size(), 1u)
      << "only the one at 0";
}

// A plain path such as "Panel/Lid" starts below the player's own object, while a leading slash, as
// in "/Body", starts at the root of the scene.
TEST_F(TimelinePlayerTest, TracksMoveShowAndDriveTheirBoundObjects) {
  TimelinePlayer* player = MakePlayer(R"({"duration": 1, "tracks": [
    {"type": "activation", "target": "Panel", "clips": [{"start": 0.25, "end": 0.75}], "postPlayback": "revert"},
    {"type": "transform", "target": "Panel/Lid",
     "keys": [{"time": 0, "localPosition": [0, 0, 0], "localScale": [0, 0, 0]},
              {"time": 1, "localPosition": [0, 2, 0], "localRotation": [0, 90, 0]},
              {"time": 0.5, "localScale": [1, 1, 1]}]},
    {"type": "animator", "target": "/Body",
     "keys": [{"time": 0.5, "parameter": "open", "bool": true}]}]})");
  GameObject* panel = Make("Panel", &player->gameObject());
  GameObject* lid = Make("Lid", panel);
  // Inactive before Play, which is the state that "revert" has to bring back.
  panel->SetActive(false);
  GameObject* body = Make("Body");
  auto* animator = body->AddComponent<Animator>();
  animator->controller = anim_test::Controller(R"({"parameters": [{"name": "open", "type": "bool"}],
    "layers": [{"name": "Base", "states": [{"name": "A"}]}]})");

  player->Play();
  Step(15);  // 0.25 s
  EXPECT_TRUE(panel->activeSelf());
  // The position goes from 0 to 2 in one second, so a quarter of it gives 0.5. The scale goes from
  // 0 to 1 in half a second and is also halfway.
  EXPECT_NEAR(lid->transform().localPosition().y, 0.5f, 1e-4f);
  EXPECT_NEAR(lid->transform().localScale().x, 0.5f, 1e-4f);
  EXPECT_TRUE(lid->transform().localRotation() == Quaternion::Euler(0, 90, 0))
      << "a property's first key holds before it";
  EXPECT_FALSE(animator->GetBool("open"));
  Step(15);  // 0.5 s
  EXPECT_TRUE(animator->GetBool("open"));
  // Changes the parameter behind the timeline's back. If the key were applied again on each frame,
  // the next step would set it back to true.
  animator->SetBool("open", false);
  Step(1);
  EXPECT_FALSE(animator->GetBool("open")) << "a bool key is applied once, not held";
  // 15 + 15 + 1 + 29 makes 60 frames, the full second.
  Step(29);  // 1.0 s: the end
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(lid->transform().localPosition().y, 2, 1e-4f) << "the last moment stays applied";
  EXPECT_TRUE(lid->transform().localRotation() == Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(lid->transform().localScale(), Vector3::one());
  EXPECT_FALSE(panel->activeSelf()) << "reverted to how it was";
}

TEST_F(TimelinePlayerTest, HoldKeepsPlayingAtTheEndUntilStopped) {
  TimelinePlayer* player = MakePlayer(R"({"duration": 0.5, "tracks": [
    {"type": "activation", "target": "Shown", "clips": [{"start": 0, "end": 0.5}], "postPlayback": "inactive"}]})");
  player->wrapMode = DirectorWrapMode::Hold;
  GameObject* shown = Make("Shown", &player->gameObject());
  shown->SetActive(false);
  player->Play();
  // One second for a timeline of half a second, so the player spends the second half holding.
  Step(60);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), 0.5);
  // The clip ends exactly with the timeline, so the held end still counts as inside it. Only Stop
  // lets the post-playback setting hide the object.
  EXPECT_TRUE(shown->activeSelf());
  player->Stop();
  EXPECT_EQ(player->state(), TimelinePlayer::PlayState::Stopped);
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_EQ(player->time(), 0.0);
}

TEST_F(TimelinePlayerTest, PauseHoldsTheTimeAndPlayResumes) {
  TimelinePlayer* player = MakePlayer(kSignals);
  auto* probe = player->gameObject().AddComponent<SignalProbe>();
  player->Play();
  Step(15);
  player->Pause();
  EXPECT_EQ(player->state(), TimelinePlayer::PlayState::Paused);
  // A full second passes while paused, and the time must stay at 0.25.
  Step(60);
  EXPECT_NEAR(player->time(), 0.25, 1e-6);
  player->Play();
  Step(15);
  EXPECT_EQ(probe->heard.size(), 2u);
  EXPECT_EQ(probe->heard[0].what, "Ping") << "resuming does not fire the start again";
  // The marker at 1 is now 0.1 s away, which is six frames. Three frames reach 0.95 and fire
  // nothing, and the next three reach the end.
  player->time(0.9);
  Step(3);
  EXPECT_EQ(probe->heard.size(), 2u) << "a jump fires nothing it skipped";
  Step(3);
  EXPECT_EQ(probe->heard.size(), 3u);
}

TEST_F(TimelinePlayerTest, AComponentNamedBySignalTrackReceivesAlone) {
  TimelinePlayer* player = MakePlayer(R"({"duration": 0.1, "tracks": [
    {"type": "signal", "component": "AnimTestOtherSignalProbe", "markers": [{"time": 0, "operation": "Ping"}]},
    {"type": "signal", "markers": [{"time": 0.05, "operation": "Ping"}]},
    {"type": "signal", "component": "Missing", "markers": [{"time": 0, "operation": "Ping"}]}]})");
  auto* probe = player->gameObject().AddComponent<SignalProbe>();
  auto* other = player->gameObject().AddComponent<OtherSignalProbe>();
  player->Play();
  Step(10);
  // One ping comes from the track that names this component and one from the track that names
  // none. The other probe hears just the second, and the unknown component is logged without
  // stopping the rest.
  EXPECT_EQ(other->pings, 2);
  EXPECT_EQ(probe->heard.size(), 1u);
  EXPECT_TRUE(log.Contains("has no Missing"));
}

TEST_F(TimelinePlayerTest, ASignalThatStopsThePlayerEndsThePlayback) {
  TimelinePlayer* player = MakePlayer(kSignals);
  auto* probe = player->gameObject().AddComponent<SignalProbe>();
  probe->stopOnSignal = player;
  player->Play();
  // Longer than the whole timeline, so the later two markers would have fired if the stop had not
  // held.
  Step(90);
  EXPECT_EQ(probe->heard.size(), 1u);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(TimelinePlayerTest, MissingTargetsAndAssetsAreReportedOnce) {
  TimelinePlayer* player = MakePlayer(R"({"duration": 0.5, "tracks": [
    {"type": "activation", "target": "Nowhere/Else", "clips": [{"start": 0, "end": 0.5}]}]})");
  player->Play();
  // The timeline lasts 30 frames, so a report on each frame would be counted many times. The
  // player still runs to its end without the target.
  Step(40);
  EXPECT_EQ(log.Count("no object at \"Nowhere/Else\""), 1);
  EXPECT_FALSE(player->isPlaying());
  player->playableAsset = nullptr;
  player->Play();
  player->Play();
  EXPECT_EQ(log.Count("has no playableAsset to play"), 1);
}

TEST_F(TimelinePlayerTest, AnotherAssetOrDisablingStopsThePlayback) {
  TimelinePlayer* player = MakePlayer(R"({"duration": 1, "tracks": [
    {"type": "activation", "target": "Shown", "clips": [{"start": 0, "end": 1}], "postPlayback": "inactive"}]})");
  // Keeps the first timeline so that it can be put back and played again below.
  auto showing = player->playableAsset;
  GameObject* shown = Make("Shown", &player->gameObject());
  player->Play();
  Step(5);
  player->playableAsset = anim_test::Timeline(kSignals);
  // The player notices the exchanged asset on its next frame, so the old playback ends here and
  // not at the assignment.
  Step();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(shown->activeSelf()) << "the old playback ended with its post-playback setting";
  player->playableAsset = showing;
  player->Play();
  Step(5);
  EXPECT_TRUE(shown->activeSelf());
  // Disabling (as deactivation or a scene unload does) stops without touching anything.
  player->enabled(false);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(shown->activeSelf());
  // Enabling again does not resume the playback that disabling ended.
  player->enabled(true);
  Step(5);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(TimelinePlayerTest, PlayOnAwakeStartsAtTheFirstEnable) {
  GameObject* go = Make("Auto");
  // Inactive before the component is added, so that the asset and playOnAwake are in place by the
  // first enable.
  go->SetActive(false);
  auto* player = go->AddComponent<TimelinePlayer>();
  player->playableAsset = anim_test::Timeline(kSignals);
  player->playOnAwake = true;
  EXPECT_FALSE(player->isPlaying());
  go->SetActive(true);
  // No frame is stepped in between: the playback starts within SetActive.
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(TimelinePlayerTest, ALoopingFlashRepeatsUntilStopped) {
  TimelinePlayer* player = MakePlayer(R"({"duration": 0.5, "tracks": [
    {"type": "value", "target": "Highlight", "operation": "SetAlpha",
     "keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": 1}, {"time": 0.5, "value": 0}]},
    {"type": "signal", "target": "Highlight", "markers": [{"time": 0, "operation": "Ping"}]}]})");
  player->wrapMode = DirectorWrapMode::Loop;
  auto* glow = Make("Highlight", &player->gameObject())->AddComponent<OtherSignalProbe>();
  player->Play();
  Step(15);
  EXPECT_EQ(glow->alphas.size(), 15u) << "a value track calls on every frame";
  EXPECT_NEAR(glow->alphas.back(), 1, 1e-4f);
  Step(60);  // 1.25 s: two more passes begun
  EXPECT_TRUE(player->isPlaying());
  // 75 frames are 1.25 s, with passes begun at 0, 0.5 and 1.0, and each fires its marker at 0
  // once. The third pass is at 0.25, the peak of the curve.
  EXPECT_EQ(glow->pings, 3);
  EXPECT_NEAR(glow->alphas.back(), 1, 1e-3f);
  player->Stop();
  Step(30);
  EXPECT_EQ(glow->pings, 3);
  // A frame that wraps calls twice, for the end of the old pass and for the new one. Two wraps in
  // 75 frames give 77 calls, and the 30 frames after Stop add none.
  EXPECT_EQ(glow->alphas.size(), 75u + 2u) << "plus the start of each new pass";
}
