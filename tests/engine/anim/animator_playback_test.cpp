/*
 * Drives AnimatorPlayback by hand with fixed time steps and checks the current state of a layer,
 * its normalised time, the events fired and the root motion produced. Most controllers are short
 * inline JSON; the last test builds its own in code to get past the loader's limits. The usual
 * course is to set parameters, step, then read the state info or the step result. Transitions take
 * effect at the end of a step, after the current state has advanced, so a state entered without an
 * offset shows time 0 and first moves on the following step. Many of the expected numbers below
 * depend on that order.
 */
#include "engine/anim/animator_playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "anim_test_assets.h"

using namespace engine;

namespace {

// Steps `p` `frames` times by `dt`, collecting every event operation fired.
std::vector<std::string> StepFrames(AnimatorPlayback& p, int frames, float dt) {
  std::vector<std::string> fired;
  // One result object serves all the steps. The counts are right only because Step leaves just the
  // events of its own step in it; leftovers would be collected again on each pass.
  AnimatorStepResult out;
  for (int i = 0; i < frames; ++i) {
    p.Step(dt, out);
    // The events are pointers to calls, so the operation name is copied out and the returned list
    // does not depend on the playback or on the next step.
    for (const OperationCall* call : out.events) fired.push_back(call->operation);
  }
  return fired;
}

// IsName takes the bare state name or the name with its layer in front, such as "Base.Idle".
bool InState(const AnimatorPlayback& p, const char* name, int layer = 0) {
  return p.CurrentStateInfo(layer).IsName(name);
}

// An unknown name gives -1, which SetBool refuses by returning false. A misspelt name in a test
// therefore shows up as a parameter that does not change, not as a crash.
int Param(const AnimatorPlayback& p, const char* name) {
  return p.controller()->FindParameter(name);
}

}  // namespace

TEST(AnimatorPlayback, TransitionsWhenItsConditionsHold) {
  AnimatorPlayback p(anim_test::Controller(R"({
    "parameters": [{"name": "walk", "type": "bool"}, {"name": "speed", "type": "float"},
                   {"name": "mode", "type": "int"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Idle", "loop": true, "transitions": [
        {"to": "Walk", "conditions": [{"parameter": "walk"},
                                      {"parameter": "speed", "mode": "greater", "threshold": 0.5}]},
        {"to": "Special", "conditions": [{"parameter": "mode", "mode": "equals", "threshold": 2}]}]},
      {"name": "Walk", "loop": true, "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "walk", "mode": "ifNot"}]}]},
      {"name": "Special", "loop": true, "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "mode", "mode": "notEqual", "threshold": 2}]}]}
    ]}]})"));
  EXPECT_TRUE(InState(p, "Idle"));
  EXPECT_TRUE(InState(p, "Base.Idle"));
  p.SetBool(Param(p, "walk"), true);
  // "speed" has not been set yet, so only the first of the two conditions holds.
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "Idle")) << "one condition of two is not a transition";
  // 0.5 is exact in binary, so the parameter really equals the threshold.
  p.SetFloat(Param(p, "speed"), 0.5f);
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "Idle")) << "greater is strict";
  p.SetFloat(Param(p, "speed"), 0.6f);
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "Walk"));
  // The 0.1 s of the switching step belongs to Idle and none of it carries over, which is why the
  // comparison can be exact.
  EXPECT_EQ(p.CurrentStateInfo(0).normalizedTime, 0.0f) << "a switch starts the state afresh";
  p.SetBool(Param(p, "walk"), false);
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "Idle"));
  // "walk" is false again, so the transition to Walk is blocked although speed is still 0.6, and
  // the second transition in the list gets its turn.
  p.SetInteger(Param(p, "mode"), 2);
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "Special"));
  // 3 makes "notEqual 2" true in Special and leaves "equals 2" false in Idle, so the layer settles
  // in Idle.
  p.SetInteger(Param(p, "mode"), 3);
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "Idle"));
}

TEST(AnimatorPlayback, ExitTimeWaitsForThatMomentOfTheState) {
  AnimatorPlayback p(anim_test::Controller(R"({
    "parameters": [{"name": "go", "type": "bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Once", "length": 1, "transitions": [{"to": "Loop", "exitTime": 1}]},
      {"name": "Loop", "length": 1, "loop": true, "transitions": [
        {"to": "Once", "exitTime": 0.5, "conditions": [{"parameter": "go"}]}]}
    ]}]})"));
  // With a length of 1 s, seconds and normalised time are the same. Nine steps give 0.9, short of
  // the exit time; the tenth reaches 1 and switches within that step.
  StepFrames(p, 9, 0.1f);
  EXPECT_TRUE(InState(p, "Once"));
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "Loop")) << "left at normalised time 1";

  // On a loop, the condition is only looked at when the time passes 0.5 of a loop:
  // set after the moment, it waits for the next loop's 0.5.
  StepFrames(p, 6, 0.1f);  // Loop at 0.6
  p.SetBool(Param(p, "go"), true);
  StepFrames(p, 8, 0.1f);  // 1.4
  EXPECT_TRUE(InState(p, "Loop"));
  StepFrames(p, 1, 0.1f);  // 1.5
  EXPECT_TRUE(InState(p, "Once"));
}

TEST(AnimatorPlayback, NonLoopingStatePastItsExitTimeStaysEligible) {
  AnimatorPlayback p(anim_test::Controller(R"({
    "parameters": [{"name": "go", "type": "bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Once", "length": 1, "transitions": [
        {"to": "Next", "exitTime": 0.5, "conditions": [{"parameter": "go"}]}]},
      {"name": "Next"}
    ]}]})"));
  // Passes 0.5 on the fifth step while "go" is still false, then runs on to 2.0.
  StepFrames(p, 20, 0.1f);
  EXPECT_TRUE(InState(p, "Once"));
  EXPECT_NEAR(p.CurrentStateInfo(0).normalizedTime, 2.0f, 1e-4f) << "time keeps growing";
  // A looping state would have to wait for the next 0.5 here. Without a loop that moment does not
  // come again, so having passed the exit time is enough and the condition is tested on each later
  // step.
  p.SetBool(Param(p, "go"), true);
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "Next"));
}

TEST(AnimatorPlayback, TriggerIsConsumedByTheTransitionItFires) {
  // Both states leave on the same trigger, so a trigger that stayed set would send the layer back
  // and forth.
  AnimatorPlayback p(anim_test::Controller(R"({
    "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Other", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [
      {"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "Hit"}]}]},
      {"name": "B", "transitions": [{"to": "A", "conditions": [{"parameter": "Hit"}]}]}
    ]}]})"));
  int hit = Param(p, "Hit"), other = Param(p, "Other");
  p.SetTrigger(hit);
  p.SetTrigger(other);
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "B"));
  EXPECT_FALSE(p.GetBool(hit));
  // With the trigger still set, three steps would go A, B, A and end in the wrong state. An even
  // number of steps would end in B either way and prove nothing.
  StepFrames(p, 3, 0.1f);
  EXPECT_TRUE(InState(p, "B")) << "one trigger, one transition";
  EXPECT_TRUE(p.GetBool(other)) << "a trigger no transition tested stays set";
  p.ResetTrigger(other);
  EXPECT_FALSE(p.GetBool(other));
  // Set and reset before a step, the trigger must leave no trace; otherwise B would go to A.
  p.SetTrigger(hit);
  p.ResetTrigger(hit);
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "B"));
}

TEST(AnimatorPlayback, NormalizedTimeGrowsAcrossLoopsAtTheStateSpeed) {
  AnimatorPlayback p(anim_test::Controller(R"({"layers": [{"name": "Base", "states": [
    {"name": "Walk", "length": 0.8, "loop": true, "speed": 2}]}]})"));
  StepFrames(p, 10, 0.1f);  // 1 s at speed 2 over 0.8 s per loop
  AnimatorStateInfo info = p.CurrentStateInfo(0);
  // 1 s x 2 / 0.8 s = 2.5 loops. The whole part counts finished loops, so the value is not wrapped
  // to 0..1.
  EXPECT_NEAR(info.normalizedTime, 2.5f, 1e-4f);
  // The length is reported as authored; the speed does not shorten it to 0.4.
  EXPECT_EQ(info.length, 0.8f);
  EXPECT_TRUE(info.loop);
}

TEST(AnimatorPlayback, EventsFireOncePerLoopAtTheirTime) {
  AnimatorPlayback p(anim_test::Controller(R"({"layers": [{"name": "Base", "states": [
    {"name": "Walk", "length": 1, "loop": true,
     "events": [{"time": 0, "operation": "Start"}, {"time": 0.5, "operation": "Step"}]}]}]})"));
  // Four steps reach 0.4, before "Step" is due, so the only event is the one at the very start of
  // the state.
  std::vector<std::string> fired = StepFrames(p, 4, 0.1f);
  EXPECT_EQ(fired, std::vector<std::string>{"Start"}) << "an event at 0 fires on entering";
  fired = StepFrames(p, 1, 0.1f);  // 0.4 -> 0.5
  EXPECT_EQ(fired, std::vector<std::string>{"Step"});
  fired = StepFrames(p, 25, 0.1f);  // 0.5 -> 3.0
  // Due at 1.5 and 2.5. The one at 0.5 already fired in the previous step, so a step must not
  // count the moment it starts from.
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "Step"), 2);
  // Due at 1.0, 2.0 and 3.0. The last lies exactly where the run ends, so a step does count the
  // moment it ends on.
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "Start"), 3);
  // A frame that covers several loops fires an event once per loop it covered.
  fired = StepFrames(p, 1, 2.0f);  // 3.0 -> 5.0
  // Due at 3.5 and 4.5, both inside the single 2 s step.
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "Step"), 2);
}

TEST(AnimatorPlayback, EventsOfANonLoopingStateFireOnce) {
  AnimatorPlayback p(anim_test::Controller(R"({"layers": [{"name": "Base", "states": [
    {"name": "Once", "length": 1, "events": [{"time": 1, "operation": "End"}]}]}]})"));
  // Runs to 3.0. A looping state would have reached the end three times; this one fires when it
  // gets to 1 and then stays silent although its time goes on.
  std::vector<std::string> fired = StepFrames(p, 30, 0.1f);
  EXPECT_EQ(fired, std::vector<std::string>{"End"});
}

// The eyelid pattern: a request bool that the state clears itself once it has
// played, on entering or on leaving.
TEST(AnimatorPlayback, BehavioursSetTheirBoolOnEnterAndOnExit) {
  // A behaviour without "value" sets its bool to false, so the "exit" entries clear "open" and
  // "busy" and the "enter" entry clears "close". Only the "busy" entry on entering sets a bool to
  // true.
  AnimatorPlayback p(anim_test::Controller(R"({
    "parameters": [{"name": "open", "type": "bool"}, {"name": "close", "type": "bool"},
                   {"name": "busy", "type": "bool"}],
    "layers": [{"name": "Base", "defaultState": "Closed", "states": [
      {"name": "Closed", "loop": true, "transitions": [{"to": "Opening", "conditions": [{"parameter": "open"}]}]},
      {"name": "Opening", "length": 0.5,
       "behaviours": [{"when": "enter", "setBool": "busy", "value": true},
                      {"when": "exit", "setBool": "open"}, {"when": "exit", "setBool": "busy"}],
       "transitions": [{"to": "Opened", "exitTime": 1}]},
      {"name": "Opened", "loop": true, "transitions": [{"to": "Closing", "conditions": [{"parameter": "close"}]}]},
      {"name": "Closing", "length": 0.5, "behaviours": [{"when": "enter", "setBool": "close"}],
       "transitions": [{"to": "Closed", "exitTime": 1}]}
    ]}]})"));
  int open = Param(p, "open"), close = Param(p, "close"), busy = Param(p, "busy");
  p.SetBool(open, true);
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "Opening"));
  EXPECT_TRUE(p.GetBool(open)) << "still requested while the opening plays";
  EXPECT_TRUE(p.GetBool(busy));
  // Five steps of 0.1 s play the 0.5 s state to its exit time of 1, and its exit behaviours run in
  // the step that leaves it.
  StepFrames(p, 5, 0.1f);
  EXPECT_TRUE(InState(p, "Opened"));
  EXPECT_FALSE(p.GetBool(open)) << "cleared once the opening has played";
  EXPECT_FALSE(p.GetBool(busy));
  // "close" is tested only by Opened, so it is requested once the layer is there.
  p.SetBool(close, true);
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "Closing"));
  EXPECT_FALSE(p.GetBool(close)) << "cleared on entering";
}

TEST(AnimatorPlayback, CrossFadeKeepsTheSourceCurrentUntilItEnds) {
  AnimatorPlayback p(anim_test::Controller(R"({
    "parameters": [{"name": "go", "type": "bool"}, {"name": "back", "type": "bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "A", "loop": true, "behaviours": [{"when": "exit", "setBool": "go"}],
       "transitions": [{"to": "B", "duration": 0.3, "offset": 0.2, "conditions": [{"parameter": "go"}]}]},
      {"name": "B", "loop": true, "transitions": [{"to": "A", "conditions": [{"parameter": "back"}]}]}
    ]}]})"));
  p.SetBool(Param(p, "go"), true);
  // Set from the start on purpose: B would leave for A at once if its own transitions were looked
  // at during the fade.
  p.SetBool(Param(p, "back"), true);
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(p.IsInTransition(0));
  EXPECT_TRUE(InState(p, "A"));
  EXPECT_TRUE(p.NextStateInfo(0).IsName("B"));
  // The fade begins at the end of this step, so B stands at its offset of 0.2 and has not advanced
  // yet.
  EXPECT_NEAR(p.NextStateInfo(0).normalizedTime, 0.2f, 1e-5f);
  StepFrames(p, 2, 0.1f);
  EXPECT_TRUE(InState(p, "A")) << "0.2 s into a 0.3 s fade";
  EXPECT_TRUE(p.GetBool(Param(p, "go"))) << "the source is left at the end of the fade";
  // The third step after the start completes the 0.3 s fade, and B becomes the current state.
  StepFrames(p, 1, 0.1f);
  EXPECT_FALSE(p.IsInTransition(0));
  EXPECT_TRUE(InState(p, "B")) << "no transition out of B while fading into it";
  // The target plays during the fade: offset 0.2 plus 0.3 s over a length of 1 s gives 0.5. No
  // length is given in the JSON, so 1 s is the default.
  EXPECT_NEAR(p.CurrentStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  // A's exit behaviour has now run. With "go" cleared, A will not start another fade when the next
  // step returns to it.
  EXPECT_FALSE(p.GetBool(Param(p, "go")));
  // "back" is still true and B is no longer fading in, so its transition is taken; having no
  // duration, it switches at once.
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "A"));
}

TEST(AnimatorPlayback, AnyStateTransitionsComeFirstAndRestartOnlyWhenAllowed) {
  AnimatorPlayback p(anim_test::Controller(R"({
    "parameters": [{"name": "dead", "type": "bool"}, {"name": "Hit", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Idle", "loop": true, "transitions": [{"to": "Other", "conditions": [{"parameter": "dead"}]}]},
      {"name": "Other"}, {"name": "Dead", "loop": true}, {"name": "Hurt", "length": 1}],
     "anyState": [{"to": "Dead", "conditions": [{"parameter": "dead"}]},
                  {"to": "Hurt", "conditions": [{"parameter": "Hit"}], "canTransitionToSelf": true}]}]})"));
  // This one bool satisfies both Idle's transition to Other and the any-state transition to Dead,
  // so the state reached shows which list is looked at first.
  p.SetBool(Param(p, "dead"), true);
  StepFrames(p, 1, 0.1f);
  EXPECT_TRUE(InState(p, "Dead"));
  StepFrames(p, 5, 0.1f);
  // A restart on each step would keep the time at 0. Five steps over the default length of 1 s
  // give 0.5 instead.
  EXPECT_NEAR(p.CurrentStateInfo(0).normalizedTime, 0.5f, 1e-4f)
      << "a held bool does not restart it";
  // Left true, "dead" would still satisfy the any-state transition to Dead and could pull the
  // layer out of Hurt.
  p.SetBool(Param(p, "dead"), false);
  p.SetTrigger(Param(p, "Hit"));
  StepFrames(p, 5, 0.1f);
  EXPECT_TRUE(InState(p, "Hurt"));
  // The first of the five steps goes to the switch, so Hurt has played for only four: 0.4.
  EXPECT_NEAR(p.CurrentStateInfo(0).normalizedTime, 0.4f, 1e-4f);
  p.SetTrigger(Param(p, "Hit"));
  StepFrames(p, 1, 0.1f);
  // Without canTransitionToSelf the time would have gone on to 0.5.
  EXPECT_NEAR(p.CurrentStateInfo(0).normalizedTime, 0.0f, 1e-4f) << "restarted by the trigger";
}

TEST(AnimatorPlayback, LayersPlayIndependently) {
  AnimatorPlayback p(anim_test::Controller(R"({
    "parameters": [{"name": "wave", "type": "bool"}],
    "layers": [
      {"name": "Base", "states": [{"name": "Idle", "loop": true, "length": 2}]},
      {"name": "Arms", "states": [{"name": "Rest", "loop": true, "transitions": [
         {"to": "Wave", "conditions": [{"parameter": "wave"}]}]}, {"name": "Wave"}]}]})"));
  p.SetBool(Param(p, "wave"), true);
  StepFrames(p, 3, 0.1f);
  EXPECT_TRUE(InState(p, "Idle", 0));
  EXPECT_TRUE(InState(p, "Wave", 1));
  EXPECT_TRUE(InState(p, "Arms.Wave", 1));
  // The prefix has to be the name of the layer asked about; a state of that name in another layer
  // does not match.
  EXPECT_FALSE(InState(p, "Base.Wave", 1));
  // 0.3 s over a length of 2 s gives 0.15; the switch in the other layer has no influence on it.
  EXPECT_NEAR(p.CurrentStateInfo(0).normalizedTime, 0.15f, 1e-4f);
  // An index past the last layer gives an info that does not match the name, so callers need no
  // range check for this query.
  EXPECT_FALSE(p.CurrentStateInfo(5).IsName("Idle")) << "a layer that does not exist";
}

TEST(AnimatorPlayback, RootMotionFollowsTheParametersAndBlendsInAFade) {
  AnimatorPlayback p(anim_test::Controller(R"({
    "parameters": [{"name": "Forward", "type": "float"}, {"name": "Turn", "type": "float"},
                   {"name": "stop", "type": "bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Move", "loop": true,
       "rootMotion": {"velocity": [{"parameter": "Forward", "scale": 2}, {"scale": 0.5, "direction": [1, 0, 0]}],
                      "turn": [{"parameter": "Turn", "scale": 90}]},
       "transitions": [{"to": "Still", "duration": 1, "conditions": [{"parameter": "stop"}]}]},
      {"name": "Still", "loop": true}]},
     {"name": "Half", "weight": 0.5, "states": [{"name": "Drift", "loop": true,
       "rootMotion": {"velocity": [{"scale": 1, "direction": [0, 1, 0]}]}}]}]})"));
  p.SetFloat(Param(p, "Forward"), 1.5f);
  p.SetFloat(Param(p, "Turn"), -1);
  AnimatorStepResult out;
  p.Step(0.1f, out);
  // 1.5 x scale 2 = 3 per second, times 0.1 s. Terms without a direction go forward, which is z.
  EXPECT_NEAR(out.deltaPosition.z, 0.3f, 1e-5f);
  // The term without a parameter is constant: 0.5 per second for 0.1 s.
  EXPECT_NEAR(out.deltaPosition.x, 0.05f, 1e-5f);
  EXPECT_NEAR(out.deltaPosition.y, 0.05f, 1e-5f) << "the second layer at half weight";
  // -1 x 90 degrees per second x 0.1 s. The result covers this step only and is not a running
  // total.
  EXPECT_NEAR(out.deltaYaw, -9.0f, 1e-4f);

  p.SetBool(Param(p, "stop"), true);
  p.Step(0.1f, out);  // the fade starts at the end of this step
  p.Step(0.5f, out);  // half way through the fade
  // 3 per second for 0.5 s at half weight gives 0.75, as Still adds no motion. The weight is the
  // one at the end of the step; averaged over the step, Move would count for 0.75 and give 1.125.
  EXPECT_NEAR(out.deltaPosition.z, 1.5f * 2 * 0.5f * 0.5f, 1e-4f);
}

TEST(AnimatorPlayback, RefusesParametersOfTheWrongTypeOrIndex) {
  AnimatorPlayback p(anim_test::Controller(R"({
    "parameters": [{"name": "b", "type": "bool", "default": true}, {"name": "f", "type": "float", "default": 2}],
    "layers": [{"name": "Base", "states": [{"name": "A"}]}]})"));
  // A refused setter returns false and changes nothing, which the GetBool below confirms for the
  // default of true.
  EXPECT_FALSE(p.SetFloat(Param(p, "b"), 1));
  EXPECT_FALSE(p.SetTrigger(Param(p, "b")));
  // -1 is what FindParameter returns for an unknown name, so this result can be passed on without
  // a check.
  EXPECT_FALSE(p.SetBool(-1, true));
  EXPECT_FALSE(p.SetBool(7, true));
  EXPECT_TRUE(p.GetBool(Param(p, "b")));
  EXPECT_EQ(p.GetFloat(Param(p, "f")), 2.0f);
  // Reading with the wrong type gives 0 and does not convert the stored bool.
  EXPECT_EQ(p.GetFloat(Param(p, "b")), 0.0f);
  p.SetBool(Param(p, "b"), false);
  p.Reset();
  EXPECT_TRUE(p.GetBool(Param(p, "b"))) << "reset restores the defaults";
}

TEST(AnimatorPlayback, WithoutAControllerNothingHappens) {
  AnimatorPlayback p;
  AnimatorStepResult out;
  p.Step(0.1f, out);
  EXPECT_EQ(p.layerCount(), 0);
  // Without a controller there are no parameters, so even index 0 is out of range.
  EXPECT_FALSE(p.SetBool(0, true));
  EXPECT_FALSE(p.CurrentStateInfo(0).IsName(""));
}

// A looping state that loops more often than an int can count (a controller built in
// code, past the loader's bounds) still fires its event every step, at most for the
// last few loops of the step, and a time that is no longer finite fires nothing.
TEST(AnimatorPlayback, LoopsBeyondCountingFireABoundedNumberOfEvents) {
  struct Case {
    const char* what;
    float length, speed;
  };
  // At 1/60 s a step, a nanosecond state makes about 16.7 million loops per step and passes the
  // int limit of 2147483647 near frame 129, well within the 300 frames. The case with both
  // extremes adds about 1.7e37 loops per step, which a float can hold for only some twenty steps.
  const Case cases[] = {
      {"a nanosecond long", 1e-9f, 1},
      {"1e30 times too fast", 1, 1e30f},
      {"both", 1e-9f, 1e30f},
  };
  for (const Case& c : cases) {
    auto controller = std::make_shared<AnimatorController>();
    // The references taken here and below hold only while nothing more is added to the same
    // vector, so each vector gets its single element before the next level is filled in.
    AnimatorLayer& layer = controller->layers.emplace_back();
    layer.name = "Base";
    AnimatorState& state = layer.states.emplace_back();
    state.name = "Spin";
    state.loop = true;
    state.length = c.length;
    state.speed = c.speed;
    AnimationEvent& event = state.events.emplace_back();
    event.time = 0.5f;
    event.call.operation = "Tick";
    // Called once the names and events are in place and before the playback is given the
    // controller.
    controller->BuildIndex();
    AnimatorPlayback p(controller);
    AnimatorStepResult out;
    for (int frame = 0; frame < 300; ++frame) {
      p.Step(1.0f / 60, out);
      // Past this point no events are due, so the lower bound below no longer applies.
      if (!std::isfinite(p.CurrentStateInfo(0).normalizedTime)) break;
      // Each step spans many whole loops, so a Tick at 0.5 is due every time.
      ASSERT_GE(out.events.size(), 1u) << c.what << ", frame " << frame;
      // Firing once for every loop covered would mean millions of entries, so the number has to be
      // capped.
      ASSERT_LE(out.events.size(), 8u) << c.what << ", frame " << frame;
    }
    // Starts the only state at an infinite time, so the non-finite path is tested in every case
    // and not just where the time overflows by itself.
    p.Play(0, 0, std::numeric_limits<float>::infinity());
    p.Step(1.0f / 60, out);
    EXPECT_TRUE(out.events.empty()) << c.what;
  }
}
