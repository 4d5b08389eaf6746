/*
 * Checks the Animator component inside a stepped world: its states and parameters, root motion,
 * events, inverse kinematics, time modes and lifetime. MakeAnimator puts an animator on a fresh
 * object with a controller, either one read from the data folder or one written inline where the
 * test depends on exact timings. Tests then set parameters, step frames and read the state back.
 * Two probe components, registered so that events can find their operations by name, record what
 * the animator calls. A frame lasts 1/60 s, so Step(60) is one second.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "anim_test_assets.h"
#include "engine/anim/animation_service.h"
#include "engine/core/time.h"
#include "engine/data/register.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Reads a test controller from the source tree, wherever the tests are run from. A failed load is
// noted as a test failure and gives null, so the caller goes on with an animator that has no
// controller.
std::shared_ptr<AnimatorController> Authored(const std::string& name) {
  auto path = std::filesystem::path(HUSHTOWN_SOURCE_DIR) / "data" / "animators" / "test" / name;
  auto c = LoadAnimatorControllerFile(path.string());
  EXPECT_TRUE(c) << c.error().Text();
  return c ? *c : nullptr;
}

// Receives animation events and inverse-kinematics requests, and records them.
struct EventProbe : Component {
  std::vector<std::string> heard;
  // Runs parallel to heard: the same index gives the frame in which that event came.
  std::vector<int> frames;
  std::vector<int> ikLayers;
  // Left null, the probe only records. Once a test sets it, the probe also gives
  // inverse-kinematics goals, and can disable this animator.
  Animator* animator = nullptr;
  bool destroyOnEvent = false;
  bool disableAnimatorOnEvent = false;

  // Records first and acts afterwards, so the event that destroys the object or disables the
  // animator is still counted. Both happen inside the animator's own call, which is the case the
  // tests are after.
  void Note(std::string what) {
    heard.push_back(std::move(what));
    frames.push_back(Time::frameCount());
    if (destroyOnEvent) Destroy(&gameObject());
    if (disableAnimatorOnEvent && animator) animator->enabled(false);
  }
  void FootStep() { Note("FootStep"); }
  void Count(int n) { Note("Count " + std::to_string(n)); }
  void Say(std::string text) { Note("Say " + text); }
  // The goals are set afresh at each request, because the animator keeps them only for the frame
  // in which they were given.
  void OnAnimatorIK(int layer) override {
    ikLayers.push_back(layer);
    if (animator) {
      animator->SetLookAtWeight(1);
      animator->SetLookAtPosition({0, 1.6f, 3});
      animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.5f);
      animator->SetIKPosition(AvatarIKGoal::RightHand, {1, 1, 1});
      animator->SetIKRotationWeight(AvatarIKGoal::RightHand, 2);  // clamped to 1
      animator->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::Euler(0, 90, 0));
    }
  }
};

// A second receiver of the same operation on the same object.
struct OtherProbe : Component {
  int steps = 0;
  void FootStep() { ++steps; }
};

// Events in the controller data name an operation, and this table ties the name to the method.
// Count and Say take the event's "int" and "string" as their argument.
ENGINE_REGISTER_COMPONENT(EventProbe, "AnimTestEventProbe") {
  t.Op("FootStep", &EventProbe::FootStep)
      .Op("Count", &EventProbe::Count)
      .Op("Say", &EventProbe::Say);
}
// Uses the same operation name as the first probe, so that one event has two receivers.
ENGINE_REGISTER_COMPONENT(OtherProbe, "AnimTestOtherProbe") {
  t.Op("FootStep", &OtherProbe::FootStep);
}

class AnimatorTest : public testing_support::WorldTest {
 protected:
  // The game object owns the animator, so the returned pointer is good only while that object
  // lives. Assigning the controller is enough to start it: tests read the current state before any
  // frame has run.
  Animator* MakeAnimator(std::shared_ptr<AnimatorController> controller,
                         const std::string& name = "Body") {
    GameObject* go = Make(name);
    Animator* a = go->AddComponent<Animator>();
    a->controller = std::move(controller);
    return a;
  }
};

}  // namespace

TEST_F(AnimatorTest, EyelidStatesClearTheirRequestOnceTheyHavePlayed) {
  Animator* eyes = MakeAnimator(Authored("eyelids.json"));
  EXPECT_TRUE(eyes->GetCurrentAnimatorStateInfo(0).IsName("Eyes_Closed"));
  eyes->SetBool("open", true);
  Step();
  EXPECT_TRUE(eyes->GetCurrentAnimatorStateInfo(0).IsName("Eyes_Open"));
  EXPECT_TRUE(eyes->GetBool("open"));
  // With the frame above this makes about 0.57 s, enough for Eyes_Open to play out. The "open"
  // request is then cleared by the controller, not by the test.
  StepSeconds(0.55);
  EXPECT_TRUE(eyes->GetCurrentAnimatorStateInfo(0).IsName("Eyes_Opened"));
  EXPECT_FALSE(eyes->GetBool("open"));
  eyes->SetBool("close", true);
  StepSeconds(0.6);
  // A state also answers to its name with the layer's name and a dot in front.
  EXPECT_TRUE(eyes->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Eyes_Closed"));
  EXPECT_FALSE(eyes->GetBool("close"));
}

TEST_F(AnimatorTest, AMissingParameterIsReportedOnceAndIgnored) {
  Animator* eyes = MakeAnimator(Authored("eyelids.json"));
  // The same unknown parameter is set three times, but the log must hold one line, so a call made
  // every frame does not flood it.
  for (int i = 0; i < 3; ++i) eyes->SetFloat("Forward", 1);
  EXPECT_EQ(log.Count("parameter \"Forward\" does not exist in \"eyelids\""), 1);
  // The parameter exists but is a bool: the wrong setter is reported and leaves the value alone.
  eyes->SetFloat("open", 1);
  EXPECT_TRUE(log.Contains("\"open\" is not a float parameter"));
  EXPECT_FALSE(eyes->GetBool("open"));
  EXPECT_FALSE(eyes->HasParameter("Forward"));
  // Without a controller the calls report and do nothing, and a question about the state is
  // answered with no match; the closing Step checks that a frame passes too.
  Animator* bare = MakeAnimator(nullptr, "Bare");
  bare->SetBool("x", true);
  EXPECT_FALSE(bare->GetCurrentAnimatorStateInfo(0).IsName("x"));
  EXPECT_TRUE(log.Contains("Animator on \"Bare\" has no controller"));
  Step();
}

TEST_F(AnimatorTest, AssigningAnotherControllerStartsItFromItsDefaults) {
  Animator* a = MakeAnimator(Authored("eyelids.json"));
  a->SetBool("open", true);
  Step();
  a->controller = Authored("humanoid.json");
  // Read with no frame in between: the new controller's first state and its default parameter
  // values hold as soon as it is assigned.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
  EXPECT_TRUE(a->GetBool("OnGround"));
}

TEST_F(AnimatorTest, RootMotionMovesTheBodyAtTheVelocityItsParametersSet) {
  Animator* a = MakeAnimator(Authored("walker.json"));
  a->applyRootMotion = true;
  a->SetFloat("yAxis", 1);
  a->SetFloat("xAxis", -0.5f);
  // One second of walking: yAxis 1 gives 1.5 units forward, and xAxis -0.5 gives half a unit to
  // the left.
  Step(60);
  Vector3 p = a->transform().position();
  EXPECT_NEAR(p.z, 1.5f, 1e-3f);
  EXPECT_NEAR(p.x, -0.5f, 1e-3f);
  EXPECT_NEAR(p.y, 0, 1e-6f);
  // The distance of the last frame alone: 1.5 / 60 = 0.025.
  EXPECT_NEAR(a->deltaPosition().z, 1.5f / 60, 1e-5f);

  // Turning right at 90 degrees per second turns the walk with it.
  a->SetFloat("xAxis", 0);
  // yAxis is still 1, so the body walks a curve while it turns.
  a->SetFloat("rotAxis", 1);
  Step(60);
  EXPECT_NEAR(a->transform().eulerAngles().y, 90, 0.1f);
  a->SetFloat("rotAxis", 0);
  // Taken after the turn, to leave that curve out of the measurement. The body now faces along x,
  // so the next second's 1.5 units fall on x and none on z.
  Vector3 before = a->transform().position();
  Step(60);
  Vector3 moved = a->transform().position() - before;
  EXPECT_NEAR(moved.x, 1.5f, 1e-2f);
  EXPECT_NEAR(moved.z, 0, 1e-2f);

  // Off: measured but not applied.
  a->applyRootMotion = false;
  // Reads the place anew, since it must now stay exactly the same although yAxis still asks for a
  // walk.
  before = a->transform().position();
  Step(10);
  EXPECT_EQ(a->transform().position(), before);
  EXPECT_GT(a->deltaPosition().magnitude(), 0);
}

TEST_F(AnimatorTest, EventsCallTheOperationOnEveryComponentThatHasIt) {
  Animator* a = MakeAnimator(Authored("humanoid.json"));
  auto* probe = a->gameObject().AddComponent<EventProbe>();
  auto* other = a->gameObject().AddComponent<OtherProbe>();
  StepSeconds(1.0);  // one loop of the 1 s state: steps at 0.25 and 0.75
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"FootStep", "FootStep"}));
  EXPECT_EQ(other->steps, 2);
  StepSeconds(1.0);
  EXPECT_EQ(probe->heard.size(), 4u) << "once per loop";
  // The steps lie at 0.25 and 0.75 s, and 0.5 s at 60 frames a second is 30 frames.
  EXPECT_EQ(probe->frames[1] - probe->frames[0], 30) << "half a second apart at 60 frames a second";
}

TEST_F(AnimatorTest, EventArgumentsReachTheOperationAndStrayEventsAreReported) {
  // Event times are fractions of the state's length: with a length of 0.5 s, 0.2, 0.4 and 0.6 fall
  // at 0.1, 0.2 and 0.3 s. All three therefore come within the half second stepped below.
  Animator* a = MakeAnimator(anim_test::Controller(R"({"layers": [{"name": "Base", "states": [
    {"name": "A", "length": 0.5, "events": [{"time": 0.2, "operation": "Count", "int": 3},
                                             {"time": 0.4, "operation": "Say", "string": "hi"},
                                             {"time": 0.6, "operation": "Nobody"}]}]}]})"));
  auto* probe = a->gameObject().AddComponent<EventProbe>();
  StepSeconds(0.5);
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"Count 3", "Say hi"}));
  // No component offers "Nobody", so the event is reported with the object's name, and the two
  // before it have still been delivered.
  EXPECT_TRUE(log.Contains("Animation event \"Nobody\" has no receiver on \"Body\""));
}

TEST_F(AnimatorTest, AnEventThatDestroysOrDisablesItsAnimatorIsSafe) {
  Animator* a = MakeAnimator(Authored("humanoid.json"), "Doomed");
  auto* probe = a->gameObject().AddComponent<EventProbe>();
  probe->destroyOnEvent = true;
  Animator* b = MakeAnimator(Authored("humanoid.json"), "Stopped");
  auto* probe2 = b->gameObject().AddComponent<EventProbe>();
  probe2->animator = b;
  probe2->disableAnimatorOnEvent = true;
  // The first object dies during the steps, which leaves its raw pointers dangling; the Ref turns
  // empty instead and can still be asked.
  Ref<Animator> ra(a), rb(b);
  StepSeconds(1.0);
  EXPECT_FALSE(ra);
  ASSERT_TRUE(rb);
  EXPECT_FALSE(rb->enabled());
  // The first step sound at 0.25 s disables the animator, so the one at 0.75 s is not heard.
  EXPECT_EQ(probe2->heard.size(), 1u) << "a disabled animator plays no more";
  // The destroyed animator and the disabled one both leave the service's count.
  EXPECT_EQ(world.GetService<AnimationService>().animatorCount(), 0);
}

TEST_F(AnimatorTest, InverseKinematicsIsAskedOncePerFrameAndKeptForDrawing) {
  Animator* a = MakeAnimator(anim_test::Controller(R"({"layers": [
    {"name": "Base", "states": [{"name": "A"}]},
    {"name": "Arms", "ikPass": true, "states": [{"name": "A"}]},
    {"name": "Face", "states": [{"name": "A"}]}]})"));
  auto* probe = a->gameObject().AddComponent<EventProbe>();
  probe->animator = a;
  Step(2);
  // Two frames, each asking layers 0 and 1 in order. The first layer is asked without having
  // "ikPass", the second because it has it, and the third not at all.
  EXPECT_EQ(probe->ikLayers, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(a->lookAtWeight(), 1.0f);
  EXPECT_EQ(a->lookAtPosition(), (Vector3{0, 1.6f, 3}));
  EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.5f);
  EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::RightHand), (Vector3{1, 1, 1}));
  // The probe asked for 2, and the weight is held at 1.
  EXPECT_EQ(a->GetIKRotationWeight(AvatarIKGoal::RightHand), 1.0f);
  // A goal nobody set keeps weight 0, which leaves that hand to the animation.
  EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
  // A frame in which nobody sets the goals hands the limbs back to the animation.
  probe->animator = nullptr;
  Step();
  EXPECT_EQ(a->lookAtWeight(), 0.0f);
  EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTheGameIsPaused) {
  Animator* game = MakeAnimator(Authored("eyelids.json"), "Game");
  Animator* ui = MakeAnimator(Authored("eyelids.json"), "Interface");
  ui->updateMode = AnimatorUpdateMode::UnscaledTime;
  Time::timeScale(0);
  game->SetBool("open", true);
  ui->SetBool("open", true);
  Step(60);
  // A parameter alone can start a transition, even with no game time passing, so the paused
  // animator does enter Eyes_Open. It then stays at the very start of it.
  EXPECT_TRUE(game->GetCurrentAnimatorStateInfo(0).IsName("Eyes_Open"));
  EXPECT_EQ(game->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  // Sixty frames are a full second of unscaled time, more than Eyes_Open needs to play out.
  EXPECT_TRUE(ui->GetCurrentAnimatorStateInfo(0).IsName("Eyes_Opened"));
}

TEST_F(AnimatorTest, DisablingStartsOverUnlessTheStateIsKept) {
  Animator* a = MakeAnimator(Authored("eyelids.json"), "A");
  Animator* kept = MakeAnimator(Authored("eyelids.json"), "Kept");
  kept->keepAnimatorStateOnDisable = true;
  for (Animator* x : {a, kept}) x->SetBool("open", true);
  Step();
  for (Animator* x : {a, kept}) x->enabled(false);
  // Had the kept animator gone on running, a second would have carried it past Eyes_Open.
  Step(60);
  // The reset can be seen while the animator is still disabled: the first state is back and the
  // request is gone.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Eyes_Closed"));
  EXPECT_FALSE(a->GetBool("open"));
  EXPECT_TRUE(kept->GetCurrentAnimatorStateInfo(0).IsName("Eyes_Open"))
      << "and frozen while disabled";
  // Playing goes on from the frozen place, so 0.6 s is enough to finish the state.
  kept->enabled(true);
  StepSeconds(0.6);
  EXPECT_TRUE(kept->GetCurrentAnimatorStateInfo(0).IsName("Eyes_Opened"));
}

TEST_F(AnimatorTest, AnInstantiatedCopyPlaysOnItsOwn) {
  Animator* a = MakeAnimator(Authored("eyelids.json"), "Original");
  a->applyRootMotion = true;
  a->SetBool("open", true);
  Step();
  // The original is in Eyes_Open at this moment. The copy takes over its settings, such as
  // applyRootMotion, but not its state or parameters.
  GameObject* copy = Instantiate(a->gameObject());
  auto* b = copy->GetComponent<Animator>();
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->applyRootMotion);
  EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("Eyes_Closed")) << "a copy starts afresh";
  Step();
  // The copy counts as an animator of its own beside the original.
  EXPECT_EQ(world.GetService<AnimationService>().animatorCount(), 2);
}
